/* latency_mirror: a FUSE mirror of a folder that waits before every metadata request, the way a
 * network share answers each directory read and each lookup after a round trip. Like a share's
 * server, it resolves every path afresh in the folder it serves: a folder renamed and replaced
 * there is the new one for every path below it.
 *
 *   latency_mirror SOURCE MOUNTPOINT [--ready-fd=N] [--failing-lists] [-f] [-s] [-o fuse options]
 *   With --ready-fd=N, one byte is written to the file descriptor N once the mount serves.
 *   With --failing-lists, a folder whose name begins with "unlistable" opens but cannot be
 *   listed: each of its reads fails with EINVAL, as every folder of a davfs2 mount does. One whose
 *   name begins with "cut-short" gives its first batch of entries, then fails with EIO, as a
 *   server that drops the connection midway.
 *   SLOWFS_DELAY_US=1000   wait before getattr, opendir, readdir, open, create, mkdir, unlink,
 *                          rmdir, rename, readlink, chmod, truncate (default 1000 = 1 ms)
 *   SLOWFS_DATA_DELAY_US=0 wait before each read and write
 * Requests are served on many threads (leave out -s), so parallel clients see parallel round
 * trips, as from a real server. Unmount with `fusermount3 -u MOUNTPOINT`.
 * A share that caches nothing: add `-o entry_timeout=0,attr_timeout=0`.
 * Example: SLOWFS_DELAY_US=1000 latency_mirror tree /mnt/share -o entry_timeout=0,attr_timeout=0 */
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

static char source[PATH_MAX];
static int ready_fd = -1;
static useconds_t delay_us = 1000, data_delay_us = 0;
static int failing_lists = 0;

static int named_as(const char* path, const char* prefix) {
  const char* slash = strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  return failing_lists && strncmp(name, prefix, strlen(prefix)) == 0;
}

static void wait_meta(void) {
  if (delay_us)
    usleep(delay_us);
}
static void wait_data(void) {
  if (data_delay_us)
    usleep(data_delay_us);
}
static void real(char* out, const char* path) {
  snprintf(out, PATH_MAX, "%s%s", source, path);
}
#define REAL(p)     \
  char r[PATH_MAX]; \
  real(r, p)

static void* sf_init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
  (void)conn;
  cfg->use_ino = 1;
  if (ready_fd >= 0) {
    if (write(ready_fd, "1", 1) != 1)
      perror("latency_mirror: ready");
    close(ready_fd);
    ready_fd = -1;
  }
  return NULL;
}
static int sf_getattr(const char* p, struct stat* st, struct fuse_file_info* fi) {
  (void)fi;
  wait_meta();
  REAL(p);
  return lstat(r, st) == -1 ? -errno : 0;
}
static int sf_readlink(const char* p, char* buf, size_t size) {
  wait_meta();
  REAL(p);
  ssize_t n = readlink(r, buf, size - 1);
  if (n == -1)
    return -errno;
  buf[n] = 0;
  return 0;
}
static int sf_opendir(const char* p, struct fuse_file_info* fi) {
  wait_meta();
  REAL(p);
  DIR* d = opendir(r);
  if (!d)
    return -errno;
  fi->fh = (uint64_t)(uintptr_t)d;
  return 0;
}
static int sf_readdir(const char* p, void* buf, fuse_fill_dir_t fill, off_t off,
                      struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
  (void)p;
  (void)flags;
  wait_meta();
  if (named_as(p, "unlistable"))
    return -EINVAL;
  DIR* d = (DIR*)(uintptr_t)fi->fh;
  struct dirent* e;
  if (named_as(p, "cut-short")) {
    /* Entries with their places: the kernel asks for what follows the first batch in a request
     * of its own, which fails. */
    if (off > 0)
      return -EIO;
    rewinddir(d);
    off_t place = 0;
    while ((e = readdir(d))) {
      struct stat st = {0};
      st.st_ino = e->d_ino;
      st.st_mode = (mode_t)DTTOIF(e->d_type);
      if (fill(buf, e->d_name, &st, ++place, 0))
        break;
    }
    return 0;
  }
  rewinddir(d);
  while ((e = readdir(d))) {
    struct stat st = {0};
    st.st_ino = e->d_ino;
    st.st_mode = (mode_t)DTTOIF(e->d_type);
    if (fill(buf, e->d_name, &st, 0, 0))
      break;
  }
  return 0;
}
static int sf_releasedir(const char* p, struct fuse_file_info* fi) {
  (void)p;
  closedir((DIR*)(uintptr_t)fi->fh);
  return 0;
}
static int sf_mkdir(const char* p, mode_t m) {
  wait_meta();
  REAL(p);
  return mkdir(r, m) == -1 ? -errno : 0;
}
static int sf_unlink(const char* p) {
  wait_meta();
  REAL(p);
  return unlink(r) == -1 ? -errno : 0;
}
static int sf_rmdir(const char* p) {
  wait_meta();
  REAL(p);
  return rmdir(r) == -1 ? -errno : 0;
}
static int sf_symlink(const char* to, const char* p) {
  wait_meta();
  REAL(p);
  return symlink(to, r) == -1 ? -errno : 0;
}
static int sf_link(const char* from, const char* to) {
  wait_meta();
  char a[PATH_MAX], b[PATH_MAX];
  real(a, from);
  real(b, to);
  return link(a, b) == -1 ? -errno : 0;
}
static int sf_rename(const char* from, const char* to, unsigned int flags) {
  wait_meta();
  char a[PATH_MAX], b[PATH_MAX];
  real(a, from);
  real(b, to);
  return renameat2(AT_FDCWD, a, AT_FDCWD, b, flags) == -1 ? -errno : 0;
}
static int sf_chmod(const char* p, mode_t m, struct fuse_file_info* fi) {
  (void)fi;
  wait_meta();
  REAL(p);
  return chmod(r, m) == -1 ? -errno : 0;
}
static int sf_chown(const char* p, uid_t u, gid_t g, struct fuse_file_info* fi) {
  (void)fi;
  wait_meta();
  REAL(p);
  return lchown(r, u, g) == -1 ? -errno : 0;
}
static int sf_truncate(const char* p, off_t size, struct fuse_file_info* fi) {
  wait_meta();
  if (fi)
    return ftruncate((int)fi->fh, size) == -1 ? -errno : 0;
  REAL(p);
  return truncate(r, size) == -1 ? -errno : 0;
}
static int sf_utimens(const char* p, const struct timespec tv[2], struct fuse_file_info* fi) {
  (void)fi;
  REAL(p);
  return utimensat(AT_FDCWD, r, tv, AT_SYMLINK_NOFOLLOW) == -1 ? -errno : 0;
}
static int sf_open(const char* p, struct fuse_file_info* fi) {
  wait_meta();
  REAL(p);
  int fd = open(r, fi->flags);
  if (fd == -1)
    return -errno;
  fi->fh = (uint64_t)fd;
  return 0;
}
static int sf_create(const char* p, mode_t m, struct fuse_file_info* fi) {
  wait_meta();
  REAL(p);
  int fd = open(r, fi->flags, m);
  if (fd == -1)
    return -errno;
  fi->fh = (uint64_t)fd;
  return 0;
}
static int sf_read(const char* p, char* buf, size_t size, off_t off, struct fuse_file_info* fi) {
  (void)p;
  wait_data();
  ssize_t n = pread((int)fi->fh, buf, size, off);
  return n == -1 ? -errno : (int)n;
}
static int sf_write(const char* p, const char* buf, size_t size, off_t off,
                    struct fuse_file_info* fi) {
  (void)p;
  wait_data();
  ssize_t n = pwrite((int)fi->fh, buf, size, off);
  return n == -1 ? -errno : (int)n;
}
static int sf_statfs(const char* p, struct statvfs* st) {
  (void)p;
  return statvfs(source, st) == -1 ? -errno : 0;
}
static int sf_flush(const char* p, struct fuse_file_info* fi) {
  (void)p;
  (void)fi;
  return 0;
}
static int sf_release(const char* p, struct fuse_file_info* fi) {
  (void)p;
  close((int)fi->fh);
  return 0;
}
static int sf_fsync(const char* p, int d, struct fuse_file_info* fi) {
  (void)p;
  return (d ? fdatasync((int)fi->fh) : fsync((int)fi->fh)) == -1 ? -errno : 0;
}

static const struct fuse_operations ops = {
    .init = sf_init,
    .getattr = sf_getattr,
    .readlink = sf_readlink,
    .opendir = sf_opendir,
    .readdir = sf_readdir,
    .releasedir = sf_releasedir,
    .mkdir = sf_mkdir,
    .unlink = sf_unlink,
    .rmdir = sf_rmdir,
    .symlink = sf_symlink,
    .link = sf_link,
    .rename = sf_rename,
    .chmod = sf_chmod,
    .chown = sf_chown,
    .truncate = sf_truncate,
    .utimens = sf_utimens,
    .open = sf_open,
    .create = sf_create,
    .read = sf_read,
    .write = sf_write,
    .statfs = sf_statfs,
    .flush = sf_flush,
    .release = sf_release,
    .fsync = sf_fsync,
};

int main(int argc, char* argv[]) {
  /* fuse_main sees: latency_mirror MOUNTPOINT [options] */
  char** args = calloc((size_t)argc + 1, sizeof *args);
  int n = 0;
  const char* given_source = NULL;
  for (int i = 0; i < argc; i++) {
    if (strncmp(argv[i], "--ready-fd=", 11) == 0)
      ready_fd = atoi(argv[i] + 11);
    else if (strcmp(argv[i], "--failing-lists") == 0)
      failing_lists = 1;
    else if (i == 1)
      given_source = argv[i];
    else
      args[n++] = argv[i];
  }
  if (!given_source || n < 2) {
    fprintf(stderr,
            "usage: latency_mirror SOURCE MOUNTPOINT [--ready-fd=N] [--failing-lists] [fuse "
            "options]\n");
    return 2;
  }
  if (!realpath(given_source, source)) {
    perror(given_source);
    return 2;
  }
  const char *d = getenv("SLOWFS_DELAY_US"), *dd = getenv("SLOWFS_DATA_DELAY_US");
  if (d)
    delay_us = (useconds_t)atol(d);
  if (dd)
    data_delay_us = (useconds_t)atol(dd);
  return fuse_main(n, args, &ops, NULL);
}

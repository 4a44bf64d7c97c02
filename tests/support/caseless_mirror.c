// clang-format off
/* caseless_mirror: a FUSE mirror of a folder that finds every name whatever its letter case, the
 * way a FAT stick or a Windows share does, so that the tests can run the program's commands on a
 * case-insensitive file system on Linux.
 *
 *   caseless_mirror SOURCE MOUNTPOINT [--ready-fd=N] [--delay-us=N] [-f] [-o fuse options]
 *
 * The rules of such a file system, as the program meets them:
 * - a name that exists under another spelling (letters of ASCII, Latin-1 and Latin Extended-A,
 *   in UTF-8, differing only in case) is that existing entry: opening, listing or removing
 *   "Consignes.odt" acts on the stored "consignes.odt"; an exact spelling is preferred;
 * - a new name is stored with the spelling given, and the folder lists the stored spellings;
 * - renaming an entry onto another spelling of itself changes its spelling in place;
 * - renaming another entry onto a name that exists under another spelling replaces that entry,
 *   and the moved entry keeps the spelling given, as on NTFS (with RENAME_NOREPLACE: EEXIST);
 * - hard links are refused with EPERM, as on FAT; RENAME_EXCHANGE gives EINVAL.
 * Requests are served one at a time. The kernel caches nothing (no entry, attribute or page
 * cache): every lookup comes here, so a cached dentry of one spelling never hides a change made
 * through another.
 * With --delay-us=N every request that names a path waits N microseconds first, as a share
 * answers over the network.
 * With --ready-fd=N, one byte is written to the file descriptor N once the mount serves requests.
 * Unmount with `fusermount3 -u MOUNTPOINT` (or umount as root).
 * Build (Debian packages fuse3 and libfuse3-dev):
 *   gcc -O2 -Wall caseless_mirror.c $(pkg-config fuse3 --cflags --libs) -o caseless_mirror */
// clang-format on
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
static useconds_t delay_us = 0;

/* ---- Letter case ------------------------------------------------------------------------- */

/* The lower-case form of a code point of Latin-1 or Latin Extended-A: each capital of a letter
 * pair becomes its small letter; letters without a one-to-one partner in these blocks (dotted I,
 * dotless i, kra, ŉ, long s) stay as they are. */
static unsigned lower_code_point(unsigned c) {
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return c + 0x20;
  if (c == 0x178)
    return 0xFF;
  if (c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
    /* Pairs start on an even code point, except in the two runs where they start on an odd. */
    const unsigned upper_is_odd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((c & 1u) == upper_is_odd)
      return c + 1;
  }
  return c;
}

/* The next character of a name, in lower case, and moves past it. Only two-byte UTF-8 sequences
 * hold letters that change; every other byte stands for itself, so names that are not UTF-8
 * compare byte for byte. */
static unsigned next_lower(const unsigned char** p) {
  const unsigned char* s = *p;
  if (s[0] >= 0xC2 && s[0] <= 0xDF && (s[1] & 0xC0) == 0x80) {
    *p += 2;
    return lower_code_point((unsigned)(s[0] & 0x1F) << 6 | (s[1] & 0x3F));
  }
  *p += 1;
  if (s[0] >= 'A' && s[0] <= 'Z')
    return s[0] + 0x20u;
  return s[0] < 0x80 ? s[0] : 0x110000u + s[0]; /* a lone byte never equals a character */
}

static int same_but_case(const char* a, const char* b) {
  const unsigned char *pa = (const unsigned char*)a, *pb = (const unsigned char*)b;
  while (*pa && *pb) {
    if (next_lower(&pa) != next_lower(&pb))
      return 0;
  }
  return *pa == *pb;
}

/* ---- Paths ------------------------------------------------------------------------------- */

/* Looks in the real folder `dir` for the entry `name` means: the one spelt so, otherwise the first
 * spelt differently in case only. Writes its stored name to `stored` (NAME_MAX + 1 bytes) and
 * returns 1; returns 0 with `name` itself in `stored` when there is none. */
static int find_entry(const char* dir, const char* name, char* stored) {
  char exact[PATH_MAX];
  struct stat st;
  snprintf(stored, NAME_MAX + 1, "%s", name);
  if (snprintf(exact, sizeof exact, "%s/%s", dir, name) < (int)sizeof exact &&
      lstat(exact, &st) == 0)
    return 1;
  DIR* d = opendir(dir);
  if (!d)
    return 0;
  int found = 0;
  struct dirent* e;
  while (!found && (e = readdir(d))) {
    if (same_but_case(e->d_name, name)) {
      snprintf(stored, NAME_MAX + 1, "%s", e->d_name);
      found = 1;
    }
  }
  closedir(d);
  return found;
}

/* The real path of the mounted `path`, each part taken under its stored spelling where one exists
 * (the parts after a missing one as given). `last_found` tells whether the last part exists;
 * `name_at` is where the last part starts in `real`. 0 or -ENAMETOOLONG. */
static int resolve(const char* path, char* real, int* last_found, size_t* name_at) {
  if (delay_us)
    usleep(delay_us);
  size_t len = strlen(source);
  memcpy(real, source, len + 1);
  int found = 1;
  if (name_at)
    *name_at = len;
  for (const char* p = path; *p;) {
    while (*p == '/')
      p++;
    if (!*p)
      break;
    const size_t n = strcspn(p, "/");
    char given[NAME_MAX + 1], stored[NAME_MAX + 1];
    if (n > NAME_MAX)
      return -ENAMETOOLONG;
    memcpy(given, p, n);
    given[n] = 0;
    p += n;
    if (found)
      found = find_entry(real, given, stored);
    else
      memcpy(stored, given, n + 1);
    const size_t add = strlen(stored);
    if (len + 1 + add >= PATH_MAX)
      return -ENAMETOOLONG;
    real[len] = '/';
    if (name_at)
      *name_at = len + 1;
    memcpy(real + len + 1, stored, add + 1);
    len += 1 + add;
  }
  if (last_found)
    *last_found = found;
  return 0;
}

#define RESOLVE(p)                                 \
  char r[PATH_MAX];                                \
  {                                                \
    const int resolve_error = resolve(p, r, 0, 0); \
    if (resolve_error)                             \
      return resolve_error;                        \
  }

static int result(int rc) {
  return rc == -1 ? -errno : 0;
}

/* ---- Requests ---------------------------------------------------------------------------- */

static void* cm_init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
  (void)conn;
  cfg->use_ino = 1;
  cfg->entry_timeout = 0;
  cfg->negative_timeout = 0;
  cfg->attr_timeout = 0;
  cfg->hard_remove = 1; /* an open file that is removed is gone, not renamed .fuse_hidden */
  cfg->direct_io = 1;   /* two spellings are two kernel inodes: no page cache may go stale */
  if (ready_fd >= 0) {
    if (write(ready_fd, "1", 1) != 1)
      perror("caseless_mirror: ready");
    close(ready_fd);
    ready_fd = -1;
  }
  return NULL;
}

static int cm_getattr(const char* p, struct stat* st, struct fuse_file_info* fi) {
  if (fi)
    return result(fstat((int)fi->fh, st));
  RESOLVE(p);
  return result(lstat(r, st));
}

static int cm_readlink(const char* p, char* buf, size_t size) {
  RESOLVE(p);
  const ssize_t n = readlink(r, buf, size - 1);
  if (n == -1)
    return -errno;
  buf[n] = 0;
  return 0;
}

static int cm_opendir(const char* p, struct fuse_file_info* fi) {
  RESOLVE(p);
  DIR* d = opendir(r);
  if (!d)
    return -errno;
  fi->fh = (uint64_t)(uintptr_t)d;
  return 0;
}

static int cm_readdir(const char* p, void* buf, fuse_fill_dir_t fill, off_t off,
                      struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
  (void)p;
  (void)off;
  (void)flags;
  DIR* d = (DIR*)(uintptr_t)fi->fh;
  struct dirent* e;
  rewinddir(d);
  while ((e = readdir(d))) {
    struct stat st;
    memset(&st, 0, sizeof st);
    st.st_ino = e->d_ino;
    st.st_mode = (mode_t)DTTOIF(e->d_type);
    if (fill(buf, e->d_name, &st, 0, 0))
      break;
  }
  return 0;
}

static int cm_releasedir(const char* p, struct fuse_file_info* fi) {
  (void)p;
  closedir((DIR*)(uintptr_t)fi->fh);
  return 0;
}

/* Creating a name that exists under another spelling meets that entry: EEXIST, as it should. */
static int cm_mkdir(const char* p, mode_t m) {
  RESOLVE(p);
  return result(mkdir(r, m));
}

static int cm_unlink(const char* p) {
  RESOLVE(p);
  return result(unlink(r));
}

static int cm_rmdir(const char* p) {
  RESOLVE(p);
  return result(rmdir(r));
}

static int cm_symlink(const char* to, const char* p) {
  RESOLVE(p);
  return result(symlink(to, r));
}

static int cm_link(const char* from, const char* to) {
  (void)from;
  (void)to;
  return -EPERM;
}

static int cm_rename(const char* from, const char* to, unsigned int flags) {
  if (flags & ~(unsigned)RENAME_NOREPLACE)
    return -EINVAL;
  char rf[PATH_MAX], existing[PATH_MAX], given[PATH_MAX];
  int exists;
  size_t name_at;
  int error = resolve(from, rf, 0, 0);
  if (!error)
    error = resolve(to, existing, &exists, &name_at);
  if (error)
    return error;
  /* The target under the spelling given, in its folder's stored spelling. */
  const char* given_name = strrchr(to, '/') ? strrchr(to, '/') + 1 : to;
  if (snprintf(given, sizeof given, "%.*s%s", (int)name_at, existing, given_name) >=
      (int)sizeof given)
    return -ENAMETOOLONG;
  if (!exists)
    return result(renameat2(AT_FDCWD, rf, AT_FDCWD, given, flags));
  if (strcmp(rf, existing) == 0) /* the same entry: a change of spelling in place */
    return strcmp(existing, given) == 0 ? 0 : result(rename(rf, given));
  struct stat a, b;
  if (lstat(rf, &a) == -1)
    return -errno;
  if (lstat(existing, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
    return 0; /* two names of one file, made behind the mirror: rename(2) leaves both */
  if (flags & RENAME_NOREPLACE)
    return -EEXIST;
  if (rename(rf, existing) == -1)
    return -errno;
  return strcmp(existing, given) == 0 ? 0 : result(rename(existing, given));
}

static int cm_chmod(const char* p, mode_t m, struct fuse_file_info* fi) {
  if (fi)
    return result(fchmod((int)fi->fh, m));
  RESOLVE(p);
  return result(chmod(r, m));
}

static int cm_chown(const char* p, uid_t u, gid_t g, struct fuse_file_info* fi) {
  if (fi)
    return result(fchown((int)fi->fh, u, g));
  RESOLVE(p);
  return result(lchown(r, u, g));
}

static int cm_truncate(const char* p, off_t size, struct fuse_file_info* fi) {
  if (fi)
    return result(ftruncate((int)fi->fh, size));
  RESOLVE(p);
  return result(truncate(r, size));
}

static int cm_utimens(const char* p, const struct timespec tv[2], struct fuse_file_info* fi) {
  if (fi)
    return result(futimens((int)fi->fh, tv));
  RESOLVE(p);
  return result(utimensat(AT_FDCWD, r, tv, AT_SYMLINK_NOFOLLOW));
}

/* With O_CREAT, a name that exists under another spelling opens that file (O_EXCL: EEXIST). */
static int open_resolved(const char* p, mode_t m, struct fuse_file_info* fi) {
  RESOLVE(p);
  const int fd = open(r, fi->flags, m);
  if (fd == -1)
    return -errno;
  fi->fh = (uint64_t)fd;
  return 0;
}

static int cm_open(const char* p, struct fuse_file_info* fi) {
  return open_resolved(p, 0, fi);
}
static int cm_create(const char* p, mode_t m, struct fuse_file_info* fi) {
  return open_resolved(p, m, fi);
}

static int cm_read(const char* p, char* buf, size_t size, off_t off, struct fuse_file_info* fi) {
  (void)p;
  const ssize_t n = pread((int)fi->fh, buf, size, off);
  return n == -1 ? -errno : (int)n;
}
static int cm_write(const char* p, const char* buf, size_t size, off_t off,
                    struct fuse_file_info* fi) {
  (void)p;
  const ssize_t n = pwrite((int)fi->fh, buf, size, off);
  return n == -1 ? -errno : (int)n;
}
static int cm_statfs(const char* p, struct statvfs* st) {
  (void)p;
  return result(statvfs(source, st));
}
static int cm_flush(const char* p, struct fuse_file_info* fi) {
  (void)p;
  (void)fi;
  return 0;
}
static int cm_release(const char* p, struct fuse_file_info* fi) {
  (void)p;
  close((int)fi->fh);
  return 0;
}
static int cm_fsync(const char* p, int data_only, struct fuse_file_info* fi) {
  (void)p;
  return result(data_only ? fdatasync((int)fi->fh) : fsync((int)fi->fh));
}
static int cm_fsyncdir(const char* p, int data_only, struct fuse_file_info* fi) {
  (void)p;
  (void)data_only;
  return result(fsync(dirfd((DIR*)(uintptr_t)fi->fh)));
}

static const struct fuse_operations ops = {
    .init = cm_init,
    .getattr = cm_getattr,
    .readlink = cm_readlink,
    .opendir = cm_opendir,
    .readdir = cm_readdir,
    .releasedir = cm_releasedir,
    .mkdir = cm_mkdir,
    .unlink = cm_unlink,
    .rmdir = cm_rmdir,
    .symlink = cm_symlink,
    .link = cm_link,
    .rename = cm_rename,
    .chmod = cm_chmod,
    .chown = cm_chown,
    .truncate = cm_truncate,
    .utimens = cm_utimens,
    .open = cm_open,
    .create = cm_create,
    .read = cm_read,
    .write = cm_write,
    .statfs = cm_statfs,
    .flush = cm_flush,
    .release = cm_release,
    .fsync = cm_fsync,
    .fsyncdir = cm_fsyncdir,
};

int main(int argc, char* argv[]) {
  /* fuse_main sees: caseless_mirror MOUNTPOINT [options] -s. One request at a time: finding the
   * stored spelling and acting on it is then one step. */
  char** args = calloc((size_t)argc + 2, sizeof *args);
  char single_thread[] = "-s";
  int n = 0;
  const char* given_source = NULL;
  for (int i = 0; i < argc; i++) {
    if (strncmp(argv[i], "--ready-fd=", 11) == 0)
      ready_fd = atoi(argv[i] + 11);
    else if (strncmp(argv[i], "--delay-us=", 11) == 0)
      delay_us = (useconds_t)atoi(argv[i] + 11);
    else if (i == 1)
      given_source = argv[i];
    else
      args[n++] = argv[i];
  }
  if (!given_source || n < 2) {
    fprintf(stderr, "usage: caseless_mirror SOURCE MOUNTPOINT [--ready-fd=N] [--delay-us=N] [fuse options]\n");
    return 2;
  }
  if (!realpath(given_source, source)) {
    perror(given_source);
    return 2;
  }
  args[n++] = single_thread;
  return fuse_main(n, args, &ops, NULL);
}

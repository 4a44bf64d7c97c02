#include "support/caseless_mount.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

// The mirrors' paths, given by the build when libfuse3 was found; empty otherwise.
#ifndef OXL_CASELESS_MIRROR
#define OXL_CASELESS_MIRROR ""
#endif
#ifndef OXL_LATENCY_MIRROR
#define OXL_LATENCY_MIRROR ""
#endif

namespace oxl::test {

namespace {

namespace fs = std::filesystem;

constexpr int kReadyFd = 3;  // where the mirror tells that it serves
constexpr auto kMountWait = std::chrono::seconds(10);
constexpr auto kExitWait = std::chrono::seconds(5);

// Waits for `pid` to end, at most `limit`. True when it has ended (and is reaped).
bool Reaped(pid_t pid, std::chrono::steady_clock::duration limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno == ECHILD))
      return true;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void EndProcess(pid_t pid) {
  if (Reaped(pid, kExitWait))
    return;
  ::kill(pid, SIGTERM);  // the mirror unmounts itself on SIGTERM
  if (Reaped(pid, kExitWait))
    return;
  ::kill(pid, SIGKILL);
  Reaped(pid, kExitWait);
}

// Runs a command and returns whether it succeeded; its output goes to `log_fd`.
bool Run(std::vector<std::string> command, int log_fd) {
  std::vector<char*> argv;
  for (std::string& word : command)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(log_fd, STDOUT_FILENO);
    ::dup2(log_fd, STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// An open file descriptor closed when it goes out of scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0)
      ::close(fd);
  }
};

}  // namespace

std::unique_ptr<CaselessMount> CaselessMount::Start(std::string& why_not, unsigned delay_us) {
  std::unique_ptr<CaselessMount> mount(new CaselessMount);
  if (!mount->Mount(why_not, delay_us))
    return nullptr;
  return mount;
}

std::unique_ptr<CaselessMount> CaselessMount::StartLatencyMirror(std::string& why_not,
                                                                 bool failing_lists) {
  std::unique_ptr<CaselessMount> mount(new CaselessMount);
  mount->latency_ = true;
  mount->failing_lists_ = failing_lists;
  if (!mount->Mount(why_not, 0))
    return nullptr;
  return mount;
}

bool CaselessMount::Mount(std::string& why_not, unsigned delay_us) {
  const bool latency = latency_;
  const std::string mirror = latency ? OXL_LATENCY_MIRROR : OXL_CASELESS_MIRROR;
  const std::string what = latency ? "the latency mirror" : "the case-insensitive mirror";
  if (mirror.empty()) {
    why_not = what +
              " was not built: libfuse3 (pkg-config fuse3) was not "
              "found when the build was configured (tools/install-deps.sh linux installs it)";
    return false;
  }
  if (::access(mirror.c_str(), X_OK) != 0) {
    why_not = what + " " + mirror + " is missing: " + std::strerror(errno);
    return false;
  }
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    why_not = std::string("/dev/fuse cannot be used (") + std::strerror(errno) +
              "): FUSE is not available here, as in a container started without it";
    return false;
  }

  tree_.Folder("stored");
  tree_.Folder("mounted");
  const std::string log_path = tree_.Path("mirror.log");
  Descriptor log{::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  int ready[2];
  if (log.fd < 0 || ::pipe2(ready, O_CLOEXEC) != 0) {
    why_not = std::string("cannot prepare the mirror: ") + std::strerror(errno);
    return false;
  }
  Descriptor ready_read{ready[0]}, ready_write{ready[1]};

  // Everything the child needs is made before the fork.
  std::vector<std::string> words = {mirror,
                                    tree_.Path("stored"),
                                    tree_.Path("mounted"),
                                    "--ready-fd=" + std::to_string(kReadyFd),
                                    "-f",
                                    "-o",
                                    latency ? "fsname=latency_mirror" : "fsname=caseless_mirror"};
  if (latency) {
    // A share that keeps nothing: every request goes to the server, as the slowest ones do; one
    // request at a time is enough for one test.
    words.push_back("-o");
    words.push_back("entry_timeout=0,attr_timeout=0,negative_timeout=0");
    words.push_back("-s");
  }
  if (delay_us > 0)
    words.push_back("--delay-us=" + std::to_string(delay_us));
  if (failing_lists_)
    words.push_back("--failing-lists");
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    why_not = std::string("cannot start the mirror: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    // Should the test program die without unmounting, the mirror unmounts on SIGTERM.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
      ::_exit(1);
    ::dup2(log.fd, STDOUT_FILENO);
    ::dup2(log.fd, STDERR_FILENO);
    if (ready[1] == kReadyFd)
      ::fcntl(kReadyFd, F_SETFD, 0);  // dup2 onto itself would leave it closed at exec
    else
      ::dup2(ready[1], kReadyFd);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  mirror_ = pid;
  ::close(ready_write.fd);
  ready_write.fd = -1;

  // The mirror writes one byte once the kernel has mounted it and it serves requests; an end of
  // file means it gave up.
  pollfd wait{ready_read.fd, POLLIN, 0};
  const int waited = ::poll(&wait, 1, static_cast<int>(kMountWait / std::chrono::milliseconds(1)));
  char byte = 0;
  const bool serving = waited == 1 && ::read(ready_read.fd, &byte, 1) == 1;
  struct stat above, point;
  if (serving && ::stat(tree_.Path("").c_str(), &above) == 0 &&
      ::stat(tree_.Path("mounted").c_str(), &point) == 0 && above.st_dev != point.st_dev) {
    return true;
  }
  const bool timed_out = waited == 0;
  Unmount();
  std::string said = tree_.Read("mirror.log");
  while (!said.empty() && (said.back() == '\n' || said.back() == ' '))
    said.pop_back();
  why_not =
      what + " could not mount" + (timed_out ? " in time" : "") + (said.empty() ? "" : ": " + said);
  return false;
}

void CaselessMount::Unmount() {
  if (mirror_ < 0)
    return;
  const std::string point = tree_.Path("mounted");
  // A file a failed test left open keeps the mount busy: it is then detached, and the mirror,
  // which would otherwise serve it until it is closed, told to end.
  bool detached = false;
  if (::geteuid() == 0) {
    if (::umount2(point.c_str(), 0) != 0 && errno == EBUSY)
      detached = ::umount2(point.c_str(), MNT_DETACH) == 0;
  } else {
    Descriptor log{::open(tree_.Path("mirror.log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)};
    if (!Run({"fusermount3", "-u", point}, log.fd))
      detached = Run({"fusermount3", "-u", "-z", point}, log.fd);
  }
  if (detached)
    ::kill(mirror_, SIGTERM);
  EndProcess(mirror_);
  mirror_ = -1;
}

CaselessMount::~CaselessMount() {
  Unmount();
}

std::string CaselessMount::Root() const {
  return tree_.Path("mounted") + "/";
}

std::string CaselessMount::Path(std::string_view relative) const {
  return Utf8(FsPath(relative));
}

fs::path CaselessMount::FsPath(std::string_view relative) const {
  return tree_.FsPath("mounted") / FromUtf8(relative);
}

fs::path CaselessMount::StoredPath(std::string_view relative) const {
  return tree_.FsPath("stored") / FromUtf8(relative);
}

void CaselessMount::Folder(std::string_view relative) const {
  tree_.Folder("mounted/" + std::string(relative));
}

void CaselessMount::File(std::string_view relative, std::string_view content) const {
  tree_.File("mounted/" + std::string(relative), content);
}

std::string CaselessMount::Read(std::string_view relative) const {
  return tree_.Read("mounted/" + std::string(relative));
}

bool CaselessMount::Exists(std::string_view relative) const {
  return tree_.Exists("mounted/" + std::string(relative));
}

std::vector<std::string> CaselessMount::Names(std::string_view folder) const {
  return tree_.Names("mounted/" + std::string(folder));
}

std::vector<std::string> CaselessMount::StoredNames(std::string_view folder) const {
  return tree_.Names("stored/" + std::string(folder));
}

void CaselessMountTest::SetUp() {
  std::string why_not;
  mount_ = CaselessMount::Start(why_not);
  if (!mount_)
    GTEST_SKIP() << "no case-insensitive mount on this machine: " << why_not;
}

void CaselessMountTest::TearDown() {
  mount_.reset();
}

}  // namespace oxl::test

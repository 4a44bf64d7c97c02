// oxl started as a Linux process the way a shell starts it: its output streams as pipes (or a
// file), waited for by its raw status, so that a test can read it while it runs, signal it, and
// see whether it exited or a signal ended it.
#pragma once

#include <fcntl.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "cli/oxl_program.h"

namespace oxl::test {

// What the child says when it could not give up root's override of permissions.
inline constexpr int kNoPlainUser = 125;

struct Started {
  pid_t pid = -1;
  int output = -1;  // the read end of its standard output, unless it goes to a file
  int error = -1;   // the read end of its standard error
};

struct StartOptions {
  std::string output_file;       // standard output goes there instead of a pipe
  bool as_a_plain_user = false;  // permission bits apply to it, as to any user
  // When set, the most file handles it may open, its standard streams among them; a program
  // that would then run for ever is ended by an alarm.
  rlim_t handle_limit = 0;
};

inline Started StartOxl(const std::vector<std::string>& arguments,
                        const StartOptions& options = {}) {
  int out[2] = {-1, -1}, err[2];
  if ((options.output_file.empty() && ::pipe2(out, O_CLOEXEC) != 0) ||
      ::pipe2(err, O_CLOEXEC) != 0) {
    return {};
  }
  const std::string program = OxlProgram();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int output = options.output_file.empty()
                           ? out[1]
                           : ::open(options.output_file.c_str(), O_WRONLY | O_TRUNC);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::signal(SIGPIPE, SIG_DFL);
    // Root keeps no capability across the exec: permission bits hold for the program.
    if (options.as_a_plain_user && ::geteuid() == 0 &&
        ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT, 0, 0, 0) != 0)
      ::_exit(kNoPlainUser);
    if (options.handle_limit > 0) {
      ::close_range(3, ~0U, 0);  // nothing the test's runner left open takes a handle
      rlimit limit{};
      ::getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = options.handle_limit;
      ::setrlimit(RLIMIT_NOFILE, &limit);
      ::alarm(120);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (out[1] >= 0)
    ::close(out[1]);
  ::close(err[1]);
  return {child, out[0], err[0]};
}

inline std::string ReadToEnd(int& descriptor) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got > 0)
      text.append(buffer, static_cast<std::size_t>(got));
    else if (got < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  ::close(descriptor);
  descriptor = -1;
  return text;
}

// The raw status of waitpid.
inline int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

struct Finished {
  int status = -1;  // exit status; -1 when it did not exit
  std::string output;
  std::string error;
};

inline Finished RunOxl(const std::vector<std::string>& arguments,
                       const StartOptions& options = {}) {
  Started started = StartOxl(arguments, options);
  Finished finished;
  // stdout first: its pipe is the one that fills; the program writes little on stderr.
  if (started.output >= 0)
    finished.output = ReadToEnd(started.output);
  finished.error = ReadToEnd(started.error);
  const int status = WaitFor(started.pid);
  finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return finished;
}

}  // namespace oxl::test

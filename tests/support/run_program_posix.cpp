/*
 * Runs a child process through posix_spawn, either capturing its outputs or killing it after a
 * delay. RunProgram ties three pipes to the child's standard streams, closes the child's ends on
 * this side, then lets one poll loop feed the input and collect both outputs until its own three
 * ends are closed. Only then does it wait for the exit status. RunProgramKilledAfter needs no
 * pipes: it points the streams at /dev/null and checks on the child until the deadline.
 */
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "support/run_program.h"

extern char** environ;

namespace oxl::test {

namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    // Close-on-exec keeps these descriptors out of the child, whose dup2 copies on 0, 1 and 2 do
    // not carry the flag. Otherwise the child would hold the writing end of its own input and
    // never read its end.
    if (::pipe2(ends, O_CLOEXEC) == 0) {
      read = ends[0];
      write = ends[1];
    }
  }
};

// The program's argument vector, its own path first, as posix_spawn takes it.
std::vector<char*> ArgumentVector(const std::string& program,
                                  const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The pointers borrow the strings' storage, so `program` and `arguments` must outlive the
  // vector.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The -1 left behind makes a second call harmless and marks the stream as finished for the poll
// loop.
void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0)
    ::close(descriptor);
  descriptor = -1;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input) {
  ProgramRun run;
  Pipe in, out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
  std::vector<char*> argv = ArgumentVector(program, arguments);
  pid_t child = -1;
  const int spawned =
      ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While a writing end stayed open here, reading that output would never reach its end.
  CloseIfOpen(in.read);
  CloseIfOpen(out.write);
  CloseIfOpen(err.write);
  if (spawned != 0) {
    CloseIfOpen(in.write);
    CloseIfOpen(out.read);
    CloseIfOpen(err.read);
    return run;
  }

  // Feed the input and drain both outputs together, so that no pipe fills up and blocks.
  std::signal(SIGPIPE, SIG_IGN);
  std::size_t fed = 0;
  if (input.empty())
    CloseIfOpen(in.write);
  while (out.read >= 0 || err.read >= 0 || in.write >= 0) {
    // poll skips negative descriptors and leaves their revents at 0, so a closed stream keeps its
    // slot.
    pollfd watched[3] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
    if (::poll(watched, 3, -1) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    std::string* sinks[2] = {&run.output, &run.error};
    int* sources[2] = {&out.read, &err.read};
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN: a hang-up may come alone, and the read of 0 bytes then
      // closes the stream.
      if (*sources[i] < 0 || watched[i].revents == 0)
        continue;
      char buffer[65536];
      const ssize_t got = ::read(*sources[i], buffer, sizeof buffer);
      if (got > 0)
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      else if (got == 0 || errno != EINTR)
        CloseIfOpen(*sources[i]);
    }
    if (in.write >= 0 && watched[2].revents != 0) {
      const ssize_t put = ::write(in.write, input.data() + fed, input.size() - fed);
      if (put > 0)
        fed += static_cast<std::size_t>(put);
      // With SIGPIPE ignored, a program that stops reading early gives a failed write, which ends
      // the feeding but not the draining.
      if (put < 0 || fed == input.size())
        CloseIfOpen(in.write);
    }
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Exit status 3 gives 3; an end by a signal gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool RunProgramKilledAfter(const std::string& program, const std::vector<std::string>& arguments,
                           std::chrono::milliseconds after) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = ArgumentVector(program, arguments);
  pid_t child = -1;
  const int spawned =
      ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return false;
  const auto deadline = std::chrono::steady_clock::now() + after;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    // WNOHANG returns 0 while the child runs; getting its pid back means it has ended and is
    // already reaped.
    if (::waitpid(child, &status, WNOHANG) == child)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::kill(child, SIGKILL);
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace oxl::test

// What a thread needs before it carries out a command's file operations beside the window's
// thread. Windows: the shell's file operation service works only in a single-threaded COM
// apartment, which the thread enters for its lifetime. Linux needs nothing.
#pragma once

namespace oxl::platform {

class CommandThreadScope {
 public:
  CommandThreadScope();
  ~CommandThreadScope();
  CommandThreadScope(const CommandThreadScope&) = delete;
  CommandThreadScope& operator=(const CommandThreadScope&) = delete;

 private:
  bool entered_ = false;
};

}  // namespace oxl::platform

// Échap during long work: the window's behaviour raises the signal, the running search or
// command looks at it between two folders or two entries and stops there. Everything runs on
// the window's thread, so a plain flag serves.
#pragma once

namespace oxl::core {

class StopSignal {
 public:
  // A signal nobody raises, for work started without a window.
  static const StopSignal& Never() {
    static const StopSignal never;
    return never;
  }

  void Raise() { raised_ = true; }
  void Lower() { raised_ = false; }
  bool Raised() const { return raised_; }

 private:
  bool raised_ = false;
};

}  // namespace oxl::core

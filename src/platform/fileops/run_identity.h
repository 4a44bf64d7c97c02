// Which run of the program made a file of its own (core/own_names.h), and whether that run may
// still be working. A second run at the same moment, in the same folders, must not take the
// first one's files for leftovers; a run that has ended (killed, cut off) leaves files that the
// next run puts right.
//
// A run is named by 16 hexadecimal digits: 6 for the machine (and the system the program runs
// on, so that the Windows build under Wine and the Linux build of one machine never judge each
// other's processes), 8 for the process number, 2 for the moment it started.
#pragma once

#include <string>
#include <string_view>

namespace oxl::platform {

// This run's name.
const std::string& ThisRunTag();

// False only when `tag` names a run of this machine and system that has ended: its files are
// leftovers. A run of another machine, or one whose end cannot be told, may be working.
bool RunMayBeLive(std::string_view tag);

// Six hexadecimal digits, different at each call on any thread.
std::string FreshNonce();

}  // namespace oxl::platform

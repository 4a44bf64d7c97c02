#include "search/found_paths.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace oxl::search {

namespace {

// Blocks grow from a page to a megabyte, then stay at a megabyte: a small search costs little,
// a large one wastes at most the unwritten end of its last block (never touched, so never
// resident) and less than one path at the end of each full block. No block is ever copied into
// a larger one, so the text is never held twice.
constexpr std::size_t kFirstBlock = 4096;
constexpr std::size_t kLargestBlock = std::size_t{1} << 20;

}  // namespace

FoundPaths::FoundPaths(std::initializer_list<std::string_view> paths) {
  for (const std::string_view path : paths)
    Append(path);
}

std::string_view FoundPaths::Path(std::size_t index) const {
  if (index >= Count())
    throw std::out_of_range("found path index out of range");
  const std::size_t block_index = BlockOf(index);
  const Block& block = blocks_[block_index];
  const std::size_t start = starts_[index];
  // The next path is in the same block unless it is the first of a later one.
  const bool last_of_block =
      index + 1 == Count() ||
      (block_index + 1 < blocks_.size() && blocks_[block_index + 1].first_path == index + 1);
  const std::size_t end = last_of_block ? block.used : starts_[index + 1];
  return std::string_view(block.text.get() + start, end - start);
}

void FoundPaths::Append(std::initializer_list<std::string_view> pieces) {
  std::size_t length = 0;
  for (const std::string_view piece : pieces)
    length += piece.size();
  // The pieces may lie in this store's own text: it stays where it is while the path is written.
  char* out = Reserve(length);
  for (const std::string_view piece : pieces) {
    if (!piece.empty())
      std::memcpy(out, piece.data(), piece.size());
    out += piece.size();
  }
}

void FoundPaths::Clear() {
  blocks_ = std::vector<Block>();
  starts_ = std::vector<std::uint32_t>();
}

// Room for one more path of `length` characters, counted as a path of the store. Should memory
// run out, the store is left with the paths it had.
char* FoundPaths::Reserve(std::size_t length) {
  if (length > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("found path too long");
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < length) {
    const std::size_t previous = blocks_.empty() ? 0 : blocks_.back().capacity;
    Block block;
    block.capacity = std::max(std::clamp(previous * 2, kFirstBlock, kLargestBlock), length);
    // Left uninitialised: pages nobody writes cost no memory.
    block.text.reset(new char[block.capacity]);
    block.first_path = Count();
    blocks_.push_back(std::move(block));  // an empty block is harmless if what follows throws
  }
  Block& block = blocks_.back();
  starts_.push_back(static_cast<std::uint32_t>(block.used));
  char* out = block.text.get() + block.used;
  block.used += length;
  return out;
}

// The last block whose first path is at or before `index`.
std::size_t FoundPaths::BlockOf(std::size_t index) const {
  const auto after = std::upper_bound(
      blocks_.begin(), blocks_.end(), index,
      [](std::size_t wanted, const Block& block) { return wanted < block.first_path; });
  return static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

}  // namespace oxl::search

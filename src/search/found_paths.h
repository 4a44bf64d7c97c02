// The paths a search found, in the order found, kept as text in a few large blocks rather than as
// one string each: a million paths cost little more than their characters, and handing them on
// from the walk to the found list moves the blocks without touching a single path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace oxl::search {

class FoundPaths {
 public:
  class Iterator;

  FoundPaths() = default;
  FoundPaths(std::initializer_list<std::string_view> paths);
  FoundPaths(FoundPaths&&) noexcept = default;
  FoundPaths& operator=(FoundPaths&&) noexcept = default;
  // A search's paths are handed on, never duplicated by accident.
  FoundPaths(const FoundPaths&) = delete;
  FoundPaths& operator=(const FoundPaths&) = delete;

  std::size_t Count() const { return starts_.size(); }
  bool Empty() const { return starts_.empty(); }

  // The path at `index` (0 … Count() − 1; anything else throws std::out_of_range). The view
  // stays valid until the store is cleared, assigned to or destroyed: appending never moves text
  // already stored.
  std::string_view Path(std::size_t index) const;
  std::string_view operator[](std::size_t index) const { return Path(index); }

  // Appends one path, made of `pieces` written one after the other, so that the walk can add a
  // folder's path and an entry's name without building the path first.
  void Append(std::initializer_list<std::string_view> pieces);
  void Append(std::string_view path) { Append({path}); }

  void Clear();

  Iterator begin() const;
  Iterator end() const;

 private:
  // Text that never moves once written: a full block is left as it is and a new one begun.
  struct Block {
    std::unique_ptr<char[]> text;
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::size_t first_path = 0;  // index of the first path written into it
  };

  char* Reserve(std::size_t length);
  std::size_t BlockOf(std::size_t index) const;

  std::vector<Block> blocks_;
  // Where each path begins in its block; it ends where the next one of the same block begins,
  // or at the block's end.
  std::vector<std::uint32_t> starts_;
};

class FoundPaths::Iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::string_view;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = std::string_view;

  Iterator() = default;
  Iterator(const FoundPaths* paths, std::size_t index) : paths_(paths), index_(index) {}

  std::string_view operator*() const { return paths_->Path(index_); }
  Iterator& operator++() {
    ++index_;
    return *this;
  }
  Iterator operator++(int) {
    Iterator before = *this;
    ++index_;
    return before;
  }
  bool operator==(const Iterator& other) const { return index_ == other.index_; }

 private:
  const FoundPaths* paths_ = nullptr;
  std::size_t index_ = 0;
};

inline FoundPaths::Iterator FoundPaths::begin() const {
  return Iterator(this, 0);
}

inline FoundPaths::Iterator FoundPaths::end() const {
  return Iterator(this, Count());
}

}  // namespace oxl::search

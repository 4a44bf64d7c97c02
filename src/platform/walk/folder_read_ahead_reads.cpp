// The reads the walk's thread sends to the workers and what it does with their results. What
// depends only on a folder's place (a link back up the walk, and on Linux a link leading out of
// the root's tree) is judged by the worker that reads it, from the folders above it, exactly as
// the walk would find them open. Handles: a folder's handle stays open while some of its
// subfolders are still to be opened, within a budget (KeptHandles).
#include <algorithm>
#include <cassert>
#include <cstdint>

#include "platform/walk/folder_read_ahead_state.h"

namespace oxl::platform {

using namespace read_ahead;
using Node = ReadAheadNode;

namespace {

std::uintptr_t TokenOf(Node& node) {
  return reinterpret_cast<std::uintptr_t>(&node);
}

Node& NodeOf(std::uintptr_t token) {
  return *reinterpret_cast<Node*>(token);
}

}  // namespace

bool FolderReadAhead::State::MaySend(const Node& node) const {
  // Each read sent holds the handle it opens from: the reads waiting for a worker are bounded
  // so that the handles kept for later can still be given up when the process has none left.
  if (reads_sent >= std::min(wanted_workers, max_workers) * kReadsPerWorker)
    return false;
  // Beyond the bound on memory only the folder the walk waits for is read.
  return bytes_ahead < kMaxBytesAhead || &node == wanted;
}

void FolderReadAhead::State::SendReads() {
  if (out_of_handles || !reads_ahead)
    return;
  if (short_of_handles) {
    SendReadAlone();
    return;
  }
  auto next = queue.begin();
  // While the walk reads the folders it needs itself, the earliest one queued is left to it: all
  // folders before it are read, so it is the next one the walk enters. Never the one it waits
  // for already: that one is read by whoever is free.
  if (walk_reads && next != queue.end() && *next != wanted)
    ++next;
  std::size_t sent = 0;
  while (next != queue.end() && MaySend(**next)) {
    Node& node = **next;
    next = queue.erase(next);
    workers.Submit(Request(node));
    ++sent;
  }
  if (sent == 0)
    return;
  workers.Flush();
  StartWorkers();
}

void FolderReadAhead::State::SendReadAlone() {
  if (reads_sent > 0 || queue.empty())
    return;
  // No read holds a kept handle now: every one of them goes.
  handles.ReleaseUnused();
  assert(handles.Empty());
  Node& node =
      wanted != nullptr && wanted->phase == Node::Phase::kQueued ? *wanted : **queue.begin();
  queue.erase(&node);
  ReadRequestPtr request = Request(node);
  node.read_alone = true;
  workers.Submit(std::move(request));
  workers.Flush();
  StartWorkers();
}

void FolderReadAhead::State::StartWorkers() {
  // Workers start only once there are reads for them.
  const std::size_t workers_now = std::min(wanted_workers, max_workers);
  while (workers.Started() < std::min(workers_now, reads_sent))
    workers.StartOne();
}

void FolderReadAhead::State::MarkReading(Node& node) {
  assert(node.phase == Node::Phase::kQueued && !node.abandoned);
  node.phase = Node::Phase::kReading;
  node.read_alone = false;
  ++reads_sent;
}

ReadRequestPtr FolderReadAhead::State::Request(Node& node) {
  MarkReading(node);

  std::vector<Node*>& way = way_scratch;
  way.clear();
  for (Node* step = &node; step != nullptr; step = step->parent)
    way.push_back(step);
  std::reverse(way.begin(), way.end());

  ReadRequestPtr request_ptr;
  if (spent_requests.empty()) {
    request_ptr = std::make_unique<ReadRequest>();
  } else {
    request_ptr = std::move(spent_requests.back());
    spent_requests.pop_back();
  }
  ReadRequest& request = *request_ptr;
  request.folder = TokenOf(node);
  request.listed_as_link = node.listed_as_link;
  request.handle = kNoHandle;
  request.handle_step = 0;
  request.names.clear();
  request.steps.clear();
  for (const Node* step : way) {
    request.names += step->name;
    request.steps.push_back({static_cast<std::uint32_t>(request.names.size()), step->index,
                             step->id_from_open ? step->id : std::nullopt, step->id_known,
                             step->id});
  }
  // Opened from the nearest folder above that holds a handle, which stays pinned meanwhile.
  for (std::size_t step = way.size() - 1; step-- > 0;) {
    if (way[step]->handle != kNoHandle) {
      request.handle_step = step;
      request.handle = way[step]->handle;
      node.read_from = way[step];
      ++way[step]->pins;
      break;
    }
  }
  return request_ptr;
}

void FolderReadAhead::State::TakeResults() {
  if (workers.HasResults()) {
    results.clear();
    workers.TakeResults(results);
    for (ReadResult& result : results)
      TakeResult(result);
    results.clear();
  }
  SendReads();
}

void FolderReadAhead::State::TakeResult(ReadResult& result) {
  Node& node = NodeOf(result.folder);
  assert(node.phase == Node::Phase::kReading);
  if (result.request)
    spent_requests.push_back(std::move(result.request));
  --reads_sent;
  if (Node* base = node.read_from) {
    node.read_from = nullptr;
    --base->pins;
    if (base->abandoned)
      ForgetIfUnused(*base);
    else
      handles.ReleaseIfDone(*base);
  }
  FolderSource::Opened& opened = result.opened;

  // A read sent alone that found a handle ends the shortage: reads go out as before.
  const bool read_alone = node.read_alone;
  node.read_alone = false;
  if (read_alone && result.outcome != FolderSource::Open::kNoHandleLeft)
    short_of_handles = false;

  if (node.abandoned) {
    source.Close(opened.handle);
    source.Close(opened.parent);
    node.phase = Node::Phase::kFailed;
    ForgetIfUnused(node);
    return;
  }

  // The folders above that the read identified, for later reads below them.
  if (!result.ids_learned.empty()) {
    Node* above = node.parent;
    for (std::size_t step = node.depth; above != nullptr && step-- > 0; above = above->parent) {
      for (const auto& [learned_step, id] : result.ids_learned) {
        if (learned_step == step && !above->id_known)
          LearnId(*above, id);
      }
    }
  }

  if (result.outcome == FolderSource::Open::kNoHandleLeft) {
    if (read_alone) {
      // Nothing else of the walk held a handle: the process has none to give.
      out_of_handles = true;
      node.no_handle_left = true;
      node.phase = Node::Phase::kFailed;
      return;
    }
    // Read again alone, once the reads under way have ended and given their handles back.
    short_of_handles = true;
    handles.ReleaseUnused();
    Queue(node);
    return;
  }

  Node* const parent = node.parent;
  if (opened.parent != kNoHandle) {
    if (parent != nullptr && parent->handle == kNoHandle && parent->unopened > 1)
      handles.Keep(*parent, opened.parent);
    else
      source.Close(opened.parent);
  }
  if (parent != nullptr) {
    --parent->unopened;
    handles.ReleaseIfDone(*parent);
  }
  if (result.listed) {
    node.id = opened.id;
    node.id_from_open = opened.id.has_value();
    node.id_known = node.id_known || node.id_from_open;
    node.through_link = opened.through_link;
    node.listing = std::move(result.listing);
    MakeChildren(node);
    if (node.unopened > 0 && opened.handle != kNoHandle)
      handles.Keep(node, opened.handle);
    else
      source.Close(opened.handle);
    bytes_ahead += node.bytes;
    // What lies below a link waits for the walk to accept the link.
    if (!node.through_link)
      QueueChildren(node);
    node.phase = Node::Phase::kRead;
  } else {
    source.Close(opened.handle);
    // Only a folder refused for where it lies is no failure: the walk meets it elsewhere.
    node.unreadable = !result.refused_where_it_lies;
    node.phase = Node::Phase::kFailed;
  }
}

}  // namespace oxl::platform

// Sequences: starting, waiting, resuming, finishing and stopping coroutines on components.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/sequence_record.h"

namespace lg {

// Runs coroutines on behalf of components, with one record in sequences_ for each. A sequence runs
// at once until its first wait; each co_await comes through here into SuspendSequence, which notes
// the wait in the record or returns false to go straight on. ResumeSequences later continues those
// that are due, and finishing one resumes the sequences waiting on it. Stopping only marks a
// record; CleanSequences then wakes its waiters and destroys the coroutine frame, which must not
// happen while the coroutine is running.
bool Sequence::promise_type::Awaiter::await_suspend(co::coroutine_handle<>) noexcept {
  return Engine::Current().SuspendSequence(promise->record, kind, seconds, child, other);
}

// ---- sequences ----------------------------------------------------------------------------

SequenceHandle Engine::StartSequence(Component& owner, std::string name, Sequence seq) {
  Sequence::Handle h = seq.Release();
  if (!h) return {};
  auto rec = std::make_unique<SequenceRecord>();
  rec->id = nextSequenceId_++;
  rec->handle = h;
  rec->owner = owner.handle();
  rec->name = std::move(name);
  h.promise().record = rec.get();
  SequenceRecord* raw = rec.get();
  sequences_.push_back(std::move(rec));
  // The body may start more sequences and grow sequences_; raw stays valid because the vector
  // holds pointers to the records.
  Resume(*raw);
  return {raw->id};
}

void Engine::Resume(SequenceRecord& rec) {
  // Cleared before resuming, since the coroutine's next co_await sets it again from inside
  // resume().
  rec.wait = -1;
  rec.running = true;
  rec.handle.resume();
  rec.running = false;
  auto& promise = rec.handle.promise();
  if (promise.error) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    promise.error = nullptr;
    Component* owner = static_cast<Component*>(ResolveHandle(rec.owner));
    Log::Write("Sequence " + (rec.name.empty() ? std::string("") : rec.name + " ") + "on " +
               (owner ? owner->gameObject().name : std::string("?")) + " ended: " + what);
    FinishSequence(rec);
    return;
  }
  // Stopped from within its own run: CleanSequences finishes it later.
  if (rec.stopped) return;
  if (rec.handle.done()) FinishSequence(rec);
}

void Engine::FinishSequence(SequenceRecord& rec) {
  if (rec.done) return;
  rec.done = true;
  // By index, because a resumed waiter may start sequences and reallocate the vector.
  for (size_t i = 0; i < sequences_.size(); ++i) {
    SequenceRecord& w = *sequences_[i];
    if (w.done || w.stopped || w.running || w.wait != 3 || w.child != rec.id) continue;
    if (!ResolveHandle(w.owner)) {
      w.stopped = true;
      continue;
    }
    Resume(w);
  }
}

bool Engine::SuspendSequence(SequenceRecord* rec, int kind, float seconds, Sequence* child,
                             SequenceHandle other) {
  if (!rec) return false;
  rec->frame = time_.frameCount;
  switch (kind) {
    case 0:
      rec->wait = 0;
      rec->until = time_.time + seconds;
      return true;
    case 1:
      rec->wait = 1;
      return true;
    case 2:
      rec->wait = 2;
      return true;
    default: {
      uint64_t id = other.id;
      if (child) {
        auto* owner = static_cast<Component*>(ResolveHandle(rec->owner));
        if (!owner) return false;
        // The child runs to its first wait here. If it ends at once, the search below finds
        // nothing live and the parent continues without suspending.
        id = StartSequence(*owner, {}, std::move(*child)).id;
      }
      for (const auto& r : sequences_) {
        if (r->id == id && !r->done && !r->stopped) {
          rec->wait = 3;
          rec->child = id;
          return true;
        }
      }
      return false;  // already over: go on at once
    }
  }
}

void Engine::ResumeSequences(int kind) {
  auto& ready = readySequences_;
  ready.clear();
  for (const auto& r : sequences_) {
    if (r->done || r->stopped || r->running) continue;
    bool due = false;
    if (kind == 0) {
      // The frame check makes even a zero-second wait last until a later frame. A 0.5 s wait begun
      // at game time 2.0 is due at 2.5, less the slack.
      due = (r->wait == 0 && time_.frameCount > r->frame && time_.time + kTimeSlack >= r->until) ||
            (r->wait == 1 && time_.frameCount > r->frame);
    } else {
      due = r->wait == 2;
    }
    if (due) ready.push_back(r.get());
  }
  // Collected first, then resumed: an earlier resume may stop or finish a later entry, hence the
  // repeated checks.
  for (auto* r : ready) {
    if (r->done || r->stopped || r->running) continue;
    if (!ResolveHandle(r->owner)) {
      r->stopped = true;
      continue;
    }
    Resume(*r);
  }
}

void Engine::CleanSequences() {
  // A waiter whose sequence was stopped goes on as if that sequence had ended.
  for (size_t i = 0; i < sequences_.size(); ++i) {
    SequenceRecord& r = *sequences_[i];
    if (r.stopped && !r.done && !r.running) FinishSequence(r);
  }
  std::erase_if(sequences_, [](const std::unique_ptr<SequenceRecord>& r) {
    if ((r->done || r->stopped) && !r->running) {
      r->handle.destroy();
      return true;
    }
    return false;
  });
}

void Engine::StopSequences(Component& owner, std::string_view name) {
  for (auto& r : sequences_) {
    // Matches the exact name; an awaited child is started with an empty name, so stopping its
    // parent by name leaves it running.
    if (r->owner == owner.handle() && r->name == name) r->stopped = true;
  }
}

void Engine::StopSequence(SequenceHandle h) {
  for (auto& r : sequences_) {
    if (r->id == h.id) r->stopped = true;
  }
}

void Engine::StopAllSequences(Component& owner) {
  for (auto& r : sequences_) {
    if (r->owner == owner.handle()) r->stopped = true;
  }
}

bool Engine::IsSequenceRunning(SequenceHandle h) const {
  for (const auto& r : sequences_) {
    // Suspended sequences count as running too; an id already erased gives false.
    if (r->id == h.id) return !r->done && !r->stopped;
  }
  return false;
}

}  // namespace lg

#pragma once
// The temporary files a signal handler must take care of, for AtomicFile and FileSet only.
// The list only grows and its entries are reused, so that a handler can walk it at any
// moment without a lock and without freeing anything.
#include <atomic>

namespace quill::detail {

struct TemporaryEntry;

// A free entry, or a new one, held for the caller (the handler ignores it).
TemporaryEntry* claimEntry();
// Hands the entry back; the handler ignores it from now on.
void releaseEntry(TemporaryEntry* entry) noexcept;

// Records the temporary file's name (and, for a member of a set, the target it is renamed to
// when a stopped set is completed) while the handler ignores the entry. False when a name
// does not fit.
bool nameEntry(TemporaryEntry* entry, const char* temporary, const char* target) noexcept;
// From now on the handler removes the temporary file (or, for a set that is being put in
// place, renames it over its target). Called before the file is created, so that no moment
// exists at which the file is there but unknown to the handler.
void armEntry(TemporaryEntry* entry) noexcept;
// The handler ignores the entry again (a name that was taken, a file renamed into place).
void disarmEntry(TemporaryEntry* entry) noexcept;
// Ties the entry to a set: while `placing` is true the handler renames its file over its
// target instead of removing it.
void tieEntry(TemporaryEntry* entry, const std::atomic<bool>* placing) noexcept;

}  // namespace quill::detail

#pragma once
// The current user's Run key, where Windows keeps the starts at sign-in, made to refuse changes.

namespace norvane::testing {

// Takes away every process's rights to set values in the Run key, until AllowRunKeyChanges gives
// them back. False where there is no such key, off Windows.
[[nodiscard]] bool RefuseRunKeyChanges();
// Gives back the rights RefuseRunKeyChanges took; nothing when it took none.
void AllowRunKeyChanges();

}  // namespace norvane::testing

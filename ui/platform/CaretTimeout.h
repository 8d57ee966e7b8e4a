#pragma once
// How long the desktop lets a text cursor blink after the user's last key or click.

#include <chrono>

namespace norvane {

std::chrono::milliseconds CaretTimeout();

}  // namespace norvane

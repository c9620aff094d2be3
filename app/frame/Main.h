#pragma once

#include "MainFrame.h"

namespace notivar::frame {

// The frame procedure: builds the frame, runs it from its initialisation
// until it has closed, and returns the program's exit code. Returns at once
// when the initialisation fails (the owner password could not be loaded).
// `context` is the main window context (the program entry's); without one
// the frame makes its own.
int Main(const FrameOptions& options = {}, store::Context* context = nullptr);

} // namespace notivar::frame

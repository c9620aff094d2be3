#pragma once

#include "MainFrame.h"

namespace notivar::frame {

// The frame procedure: builds the frame, runs it from its initialisation
// until it has closed, and returns the program's exit code. Returns at once
// when the initialisation fails (the owner password could not be loaded).
int Main(const FrameOptions& options = {});

} // namespace notivar::frame

#include "Main.h"

namespace notivar::frame {

int Main(const FrameOptions& options) {
    MainFrame frame(options);
    return frame.run();
}

} // namespace notivar::frame

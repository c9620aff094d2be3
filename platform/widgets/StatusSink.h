#pragma once

#include <QString>

#include <functional>

namespace notivar {

// Where a window's status-bar texts go: the frame's first status zone.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void showStatus(const QString& text) = 0;
};

// Asks the help engine for a keyword: "~Topic" names a topic, any other
// keyword goes to the keyword index.
using HelpRequester = std::function<void(const QString& keyword)>;

} // namespace notivar

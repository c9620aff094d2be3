#pragma once

#include "platform/core/IniFile.h"
#include "platform/core/MessagePresenter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace notivar::store {
class Context;
}

namespace notivar::startup {

// The help collection the window layer hands to the help engine, found
// relative to the program (installed, or in the build folder).
QString helpFilePath();

struct StartupOptions {
    // The settings file; notivar.INI in the user's configuration folder when empty.
    QString settingsPath;
    // Shows messages; a QMessageBox presenter when null and a GUI is running.
    MessagePresenter* presenter = nullptr;
    // Leaves WordVersion blank, so no spell checking is offered
    // (NOTIVAR_NO_SPELLCHECK does the same).
    bool noSpellCheck = false;
};

class ProgramEntry;

// Step 8: runs the frame and returns when it has closed, with the exit code.
using FrameRunner = std::function<int(ProgramEntry&)>;

// Until the frame window exists: loads the owner password and shows an empty
// main window until it is closed.
int runPlaceholderFrame(ProgramEntry& entry);

// The program entry: process-wide first values and shared services in a fixed
// order, the frame, then the same services undone in a fixed order. Each step
// is recorded by name (steps()) so the order can be checked.
class ProgramEntry {
public:
    explicit ProgramEntry(StartupOptions options = {});
    ~ProgramEntry(); // shuts down if run() was left half way
    ProgramEntry(const ProgramEntry&) = delete;
    ProgramEntry& operator=(const ProgramEntry&) = delete;

    void setFrame(FrameRunner frame) { m_frame = std::move(frame); }

    // Steps 1-13; returns the frame's exit code.
    int run();
    void startUp();  // steps 1-7
    void shutDown(); // steps 9-12; does nothing when not started

    bool started() const { return m_started; }
    const QStringList& steps() const { return m_steps; }
    const QString& helpFile() const { return m_helpFile; }
    IniFile& settings() { return m_settings; }
    // The main thread's context (record buffers, request and response slots),
    // made at step 4 and released at step 11.
    store::Context& mainContext() { return *m_mainContext; }

private:
    void step(const QString& name) { m_steps << name; }

    StartupOptions m_options;
    FrameRunner m_frame;
    QStringList m_steps;
    QString m_helpFile;
    IniFile m_settings;
    std::unique_ptr<MessagePresenter> m_ownPresenter;
    std::unique_ptr<store::Context> m_mainContext;
    bool m_started = false;
};

} // namespace notivar::startup

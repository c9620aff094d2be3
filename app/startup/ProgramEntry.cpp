#include "ProgramEntry.h"

#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/ProgramFolders.h"
#include "platform/core/UserSettings.h"
#include "platform/core/WordVersion.h"
#include "platform/widgets/MessageBoxPresenter.h"
#include "store/core/Context.h"
#include "store/engine/sqlcipher/KeyCache.h"

#include <QApplication>
#include <QMainWindow>

namespace notivar::startup {

QString helpFilePath() {
    return helpCollectionPath();
}

int runPlaceholderFrame(ProgramEntry& entry) {
    Q_UNUSED(entry);
    // The frame's initialisation sets the password before any table opens.
    if (!loadOwnerPasswordSetting())
        return 1;
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Notivar v1.000"));
    frame.resize(640, 400);
    frame.show();
    return QApplication::exec();
}

ProgramEntry::ProgramEntry(StartupOptions options)
    : m_options(std::move(options)), m_frame(runPlaceholderFrame) {}

ProgramEntry::~ProgramEntry() {
    shutDown();
}

int ProgramEntry::run() {
    startUp();
    step(QStringLiteral("frame"));
    const int code = m_frame ? m_frame(*this) : 0;
    shutDown();
    return code;
}

void ProgramEntry::startUp() {
    if (m_started)
        return;
    m_started = true;

    // 1. Process-wide first values. Record buffers and request slots belong
    // to contexts, which start cleared.
    globals::setOwnerPassword({});
    globals::setWordVersion({});
    globals::setPassedRecordNumber(0);
    step(QStringLiteral("initial values"));

    // 2. The help file; nothing is shown, a missing one shows at the first request.
    m_helpFile = helpFilePath();
    step(QStringLiteral("help file"));

    // 3. Error manager: every message shown, none logged.
    MessagePresenter* presenter = m_options.presenter;
    if (!presenter && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_ownPresenter = std::make_unique<MessageBoxPresenter>();
        presenter = m_ownPresenter.get();
    }
    ErrorManager::instance().setPresenter(presenter);
    step(QStringLiteral("error manager"));

    // 4. The tables' managers, without opening any file: they live in the
    // main context, and every file opens at its first real use.
    m_mainContext = std::make_unique<store::Context>();
    step(QStringLiteral("table managers: Tivet, UpDate, OpSys, Category"));

    // 5. Settings component: reads its bookkeeping. An unreadable file is
    // not worth stopping for; it is written afresh at shut-down.
    m_settings.setPath(m_options.settingsPath.isEmpty() ? IniFile::defaultPath()
                                                        : m_options.settingsPath);
    m_settings.start();
    // What the windows remember for the user goes into the same file, after
    // the component's own section, which a new file begins with as before.
    if (!m_settings.sections().contains(QLatin1String(IniFile::kBookkeepingSection),
                                        Qt::CaseInsensitive))
        m_settings.setValue(QLatin1String(IniFile::kBookkeepingSection), QStringLiteral("Sectors"),
                            QStringLiteral("0"));
    usersettings::install(&m_settings);
    step(QStringLiteral("settings file"));

    // 6. The spell checker's engine and dictionary, blank when there is none.
    globals::setWordVersion(m_options.noSpellCheck ? QString() : lookUpWordVersion());
    step(QStringLiteral("word version"));

    // 7. (and 9.) The desktop's drag-full-windows setting has no counterpart
    // on Linux desktops: window managers decide how a window is dragged and
    // offer no setting for programs to switch, so nothing is read or restored.
}

void ProgramEntry::shutDown() {
    if (!m_started)
        return;
    m_started = false;

    // 10. The settings component writes its bookkeeping back.
    m_settings.close();
    usersettings::install(nullptr);
    step(QStringLiteral("settings closed"));

    // 11. The tables' managers, in the order they were set up; their
    // connections close with the context, and the derived keys are wiped.
    m_mainContext.reset();
    store::KeyCache::instance().clear();
    step(QStringLiteral("table managers released: Tivet, UpDate, OpSys, Category"));

    // 12. Error manager. The owner password goes with the program's services.
    ErrorManager::instance().setPresenter(nullptr);
    m_ownPresenter.reset();
    globals::wipeOwnerPassword();
    step(QStringLiteral("error manager stopped"));
}

} // namespace notivar::startup

#include "SpellCheckText.h"

#include "platform/automation/AutomationContainer.h"
#include "platform/automation/AutomationRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace notivar {

namespace {

constexpr const char* kProgramId = "Word.Application.8";
const QString kSelection = QStringLiteral("Application.Selection.Text");

QString clipped(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// Cuts to at most `capacity` bytes of UTF-8 without splitting a character
// (a surrogate pair counts as one, four bytes).
QString cutToCapacity(const QString& text, int capacity) {
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        int width = 1;
        int units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            width = 4;
            units = 2;
        } else if (c >= 0x800) {
            width = 3;
        } else if (c >= 0x80) {
            width = 2;
        }
        if (bytes + width > capacity)
            break;
        bytes += width;
        i += units;
    }
    return text.left(i);
}

} // namespace

void RestoreLineBreaks(QString& text, int capacity) {
    const QString source = clipped(text);
    QString restored;
    restored.reserve(source.size() + source.count(QLatin1Char('\r')));
    for (const QChar c : source) {
        restored += c;
        if (c == QLatin1Char('\r'))
            restored += QLatin1Char('\n');
    }
    text = cutToCapacity(restored, capacity);
}

void PrepareSpellCheck() {
    automation::AutomationRegistry::instance().prepare(QString::fromLatin1(kProgramId));
}

void SpellCheckText(QString& text, QWidget* window, int capacity) {
    if (clipped(text).isEmpty())
        return;
    if (!window)
        window = QApplication::activeWindow();

    // The container lives on the caller's window, which may be closed while
    // the check dialog runs; every step below then does nothing.
    QPointer<automation::AutomationContainer> ole = new automation::AutomationContainer(window, 0);
    const auto set = [&](const QString& name, const QVariant& value) {
        if (ole)
            ole->setObjectProperty(name, value);
    };
    const auto call = [&](const QString& method) {
        if (ole)
            ole->callMethod(method);
    };
    const auto read = [&]() -> std::optional<QString> {
        return ole ? ole->readProperty(kSelection) : std::nullopt;
    };

    ole->setReportErrors(false);
    ole->createObject(QString::fromLatin1(kProgramId));
    ole->setPosition(1, 1, 1, 1);
    ole->activate(automation::AutomationContainer::kOpenVerb);

    call(QStringLiteral("Application.Documents.Add"));
    set(kSelection, text);

    set(QStringLiteral("Application.Assistant.Visible"), 0);
    set(QStringLiteral("Application.Visible"), 0);
    set(QStringLiteral("Application.ActiveWindow.WindowState"), 2);
    set(QStringLiteral("Application.WindowState"), 2);

    // No window-engine lock to release around the check: Qt has one GUI
    // thread, and the check dialog runs its own modal event loop, so the
    // other windows keep painting while it is open.
    call(QStringLiteral("Application.ActiveDocument.CheckGrammar"));

    if (ole)
        ole->hide();

    bool failed = false;
    const std::optional<QString> first = read();
    if (!first || first->size() <= 1) {
        failed = true;
    } else {
        const std::optional<QString> again = read();
        if (!again || clipped(*again).toUpper() == QLatin1String("NO OLE AUTOMATION INTERFACE"))
            failed = true;
    }

    set(QStringLiteral("Application.Visible"), 0);

    if (!failed) {
        if (const std::optional<QString> result = read()) {
            text = *result;
            RestoreLineBreaks(text, capacity);
        }
    }

    set(kSelection, QString());
    call(QStringLiteral("Application.ActiveDocument.Close(0)"));
    call(QStringLiteral("Application.Quit(0)"));

    if (ole) {
        ole->deactivate();
        delete ole.data();
    }
}

} // namespace notivar

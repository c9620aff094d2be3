#pragma once

#include <QDialog>

namespace notivar {
class WindowControls;
}

namespace notivar::frame {

// Help > About: the program's version and the folders it works with, so a
// user can tell where the data files are (the data folder is the working
// directory the program runs in).
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(const QString& helpFile, QWidget* parent = nullptr);

    WindowControls* controls() const { return m_controls; }

private:
    WindowControls* m_controls = nullptr;
};

} // namespace notivar::frame

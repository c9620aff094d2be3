#pragma once

#include <QDialog>

namespace notivar {
class WindowControls;
}

namespace notivar::startup {

// The first start's question (OwnerPasswordChoice.h): explains that the data
// files can be enciphered and offers to set an owner password, typed twice,
// or to go on without one. Either answer is stored as the owner-password
// setting before the window closes, so it is asked once; closing the window
// counts as going on without. A password that cannot be taken, or a setting
// that cannot be written, is shown as a message and the window stays open.
class FirstStartWindow : public QDialog {
    Q_OBJECT
public:
    // Meanwhile: another copy stored the setting first, and it is used.
    enum class Choice { None, Password, Without, Meanwhile };

    explicit FirstStartWindow(const QString& dataFolder, QWidget* parent = nullptr);
    ~FirstStartWindow() override;

    Choice choice() const { return m_choice; }
    WindowControls* controls() const { return m_controls; }

public slots:
    void reject() override;

private:
    void setPassword();
    bool store(const QByteArray& password, Choice choice);
    void clearPasswords();

    WindowControls* m_controls = nullptr;
    Choice m_choice = Choice::None;
};

// Asks the question when it is due for the data folder (the working
// directory); does nothing for a store on a server or when a setting or a
// data file exists.
void askOnFirstStart();

} // namespace notivar::startup

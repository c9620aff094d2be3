/*
 * Keeps the wording, icon, buttons and fatal mark of the program's messages in one constant table
 * and turns a row into display text. A caller gets the row from messageDef(), has its title and
 * text translated, and passes the translated text to expandMessage() to fill in file, error and
 * message. Translation must come before filling, because the lookup goes by the source text with
 * its placeholders still in it. The table is fixed at compile time, so what varies at run time is
 * the translation in force and the texts filled in.
 */
#include "Messages.h"

#include <array>

namespace notivar {

namespace {

// Q stands on the rows that ask for a decision, with Yes and No among their buttons; E stands on
// notices, which offer Ok and, in ConnectionLost, also Cancel. ImportComplete is the one row that
// spells out the Information icon.
constexpr MessageIcon Q = MessageIcon::Question;
constexpr MessageIcon E = MessageIcon::Exclamation;

// Rows are found by position, so each must stand at the index of its Msg value, and a new Msg
// needs its row at the same place. The size is Msg::Count: a row too many does not compile, but a
// row too few does, leaving blank rows at the end. The default must be one of the buttons offered,
// since ErrorManager returns it when there is no presenter. The rows marked fatal offer Ok alone,
// as the fatal handler runs whatever the answer.
constexpr std::array<MessageDef, static_cast<size_t>(Msg::Count)> kMessages{{
    {Msg::FileUsageError, QT_TRANSLATE_NOOP("Messages", "File Usage Error"),
     QT_TRANSLATE_NOOP("Messages", "Attempt to use file (%File) before it was opened"), E, Ok, Ok,
     true},
    {Msg::FileCreationError, QT_TRANSLATE_NOOP("Messages", "File Creation Error"),
     QT_TRANSLATE_NOOP("Messages", "Error: (%ErrorText) creating %File."), E, Ok, Ok, true},
    {Msg::InvalidKey, QT_TRANSLATE_NOOP("Messages", "Invalid Key"),
     QT_TRANSLATE_NOOP("Messages", "%File key file is invalid. Key must be rebuilt."), E, Ok, Ok,
     false},
    {Msg::KeyNotBuilt, QT_TRANSLATE_NOOP("Messages", "Key was not built"),
     QT_TRANSLATE_NOOP("Messages", "Error: (%ErrorText) repairing key for %File."), E, Ok, Ok,
     true},
    {Msg::AccessDenied, QT_TRANSLATE_NOOP("Messages", "Access Denied"),
     QT_TRANSLATE_NOOP("Messages", "Could not get write access to %File so trying read-only."), E,
     Ok, Ok, false},
    {Msg::FileAccessError, QT_TRANSLATE_NOOP("Messages", "File Access Error"),
     QT_TRANSLATE_NOOP("Messages", "File %File could not be opened.  Error: %ErrorText."), E, Ok,
     Ok, true},
    {Msg::RecordRetrievalError, QT_TRANSLATE_NOOP("Messages", "Record Retrieval Error"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to "
         "previous window."),
     E, Ok, Ok, false},
    {Msg::AutoIncrementError, QT_TRANSLATE_NOOP("Messages", "Auto Increment Error"),
     QT_TRANSLATE_NOOP(
         "Messages", "Attempts to automatically number this record have failed.|File: %File|Error: "
                     "%ErrorText.|Try Again?"),
     Q, Yes | No, Yes, false},
    {Msg::DuplicateKeyError, QT_TRANSLATE_NOOP("Messages", "Duplicate Key Error"),
     QT_TRANSLATE_NOOP("Messages",
                       "Adding this record creates a duplicate entry for the key: %Message"),
     E, Ok, Ok, false},
    {Msg::RecordInsertError, QT_TRANSLATE_NOOP("Messages", "Record Insert Error"),
     QT_TRANSLATE_NOOP("Messages", "An error was experienced during the creation of a "
                                   "record.|File: %File|Error: %ErrorText."),
     E, Ok, Ok, false},
    {Msg::TransactionCancelled, QT_TRANSLATE_NOOP("Messages", "Transaction cancelled"),
     QT_TRANSLATE_NOOP("Messages",
                       "Error: (%ErrorText) attempting to frame the transaction on %File."),
     E, Ok, Ok, false},
    {Msg::RecordChangedByOther, QT_TRANSLATE_NOOP("Messages", "Record Was Not Updated"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "This record was changed by another station. Those changes will now be displayed. Use the "
         "Ditto Button or Ctrl+' to recall your changes."),
     E, Ok, Ok, false},
    {Msg::RecordChangedByOtherPlain, QT_TRANSLATE_NOOP("Messages", "Record Was Not Updated"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "This record was changed by another station. Those changes will now be displayed."),
     E, Ok, Ok, false},
    {Msg::RecordDeletedByOther, QT_TRANSLATE_NOOP("Messages", "Record Was Not Updated"),
     QT_TRANSLATE_NOOP("Messages",
                       "This record was deleted by another station while you were changing "
                       "it.|Save your values as a new record?|Yes: save them as a new record.  "
                       "No: leave without saving."),
     Q, Yes | No, Yes, false},
    {Msg::RecordNotUpdated, QT_TRANSLATE_NOOP("Messages", "Record was not updated"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "An error (%ErrorText) was experienced when making changes to the %File file."),
     E, Ok, Ok, false},
    {Msg::RecordNotDeleted, QT_TRANSLATE_NOOP("Messages", "Record was not deleted"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "An error (%ErrorText) was experienced when deleting a record from the %File file."),
     E, Ok, Ok, false},
    {Msg::ConfirmDelete, QT_TRANSLATE_NOOP("Messages", "Confirm Delete"),
     QT_TRANSLATE_NOOP("Messages", "Are you sure you want to delete the highlighted record?"), Q,
     Yes | No, Yes, false},
    {Msg::SaveRecord, QT_TRANSLATE_NOOP("Messages", "Save Record"),
     QT_TRANSLATE_NOOP("Messages", "Do you want to save the changes to this record?"), Q,
     Yes | No | Cancel, Cancel, false},
    {Msg::RecordUpdateError, QT_TRANSLATE_NOOP("Messages", "Record Update Error"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "An error was experienced changing this record. Do you want to try to save again?"),
     Q, Yes | No | Cancel, Cancel, false},
    {Msg::RecordDeleteError, QT_TRANSLATE_NOOP("Messages", "Record Delete Error"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "An error was experienced deleting this record. Do you want to try to delete it again?"),
     Q, Yes | No, Yes, false},
    {Msg::ViewOpenError, QT_TRANSLATE_NOOP("Messages", "View Open Error"),
     QT_TRANSLATE_NOOP("Messages", "Error: (%ErrorText) attempting to open the current VIEW. "
                                   "Filter and Range Limits ignored."),
     E, Ok, Ok, false},
    {Msg::OwnerPasswordUnsafe, QT_TRANSLATE_NOOP("Messages", "Owner Password Error"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "The owner password file %File can be read by other users.|Make it readable by its owner "
         "only (chmod 600) and start the program again."),
     E, Ok, Ok, true},
    {Msg::OwnerPasswordUnreadable, QT_TRANSLATE_NOOP("Messages", "Owner Password Error"),
     QT_TRANSLATE_NOOP("Messages",
                       "The owner password file %File could not be read.  Error: %ErrorText."),
     E, Ok, Ok, true},
    {Msg::OwnerPasswordNotAFile, QT_TRANSLATE_NOOP("Messages", "Owner Password Error"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "The owner password file %File is not a file.|Name a file that holds the password on its "
         "first line."),
     E, Ok, Ok, true},
    {Msg::OwnerPasswordNotNamed, QT_TRANSLATE_NOOP("Messages", "Owner Password Error"),
     QT_TRANSLATE_NOOP("Messages", "NOTIVAR_OWNER_PASSWORD_FILE is set but names no file.|Name the "
                                   "owner password file in it, "
                                   "or unset it to use %File."),
     E, Ok, Ok, true},
    {Msg::OwnerPasswordTooLong, QT_TRANSLATE_NOOP("Messages", "Owner Password Error"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "The owner password in %File is longer than 32 characters.|The record files are "
         "enciphered under at most 32 characters (bytes of UTF-8): shorten the first line of the "
         "file to them."),
     E, Ok, Ok, true},
    {Msg::EngineMislinked, QT_TRANSLATE_NOOP("Messages", "File Access Error"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "The record-file engine of this build cannot encipher %File, so it was not opened."),
     E, Ok, Ok, true},
    {Msg::InvalidDate, QT_TRANSLATE_NOOP("Messages", "Invalid Date"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "%Message is not a date.|Type the date as month/day/year, for example 1/5/2006."),
     E, Ok, Ok, false},
    {Msg::DataFolderUnusable, QT_TRANSLATE_NOOP("Messages", "Data Folder Error"),
     QT_TRANSLATE_NOOP("Messages", "The data folder %File could not be used.  Error: %ErrorText."),
     E, Ok, Ok, true},
    {Msg::NewPasswordBlank, QT_TRANSLATE_NOOP("Messages", "Owner Password"),
     QT_TRANSLATE_NOOP("Messages", "Type the owner password, the same twice."), E, Ok, Ok, false},
    {Msg::NewPasswordMismatch, QT_TRANSLATE_NOOP("Messages", "Owner Password"),
     QT_TRANSLATE_NOOP("Messages",
                       "The two passwords are not the same.|Type the same owner password twice."),
     E, Ok, Ok, false},
    {Msg::NewPasswordTooLong, QT_TRANSLATE_NOOP("Messages", "Owner Password"),
     QT_TRANSLATE_NOOP("Messages",
                       "The owner password is longer than 32 bytes.|Choose a shorter one."),
     E, Ok, Ok, false},
    {Msg::NewPasswordLineBreak, QT_TRANSLATE_NOOP("Messages", "Owner Password"),
     QT_TRANSLATE_NOOP("Messages", "The owner password cannot hold a line break."), E, Ok, Ok,
     false},
    {Msg::NewPasswordTrailingBlank, QT_TRANSLATE_NOOP("Messages", "Owner Password"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "The owner password ends in a blank, which would not count as part of it.|Choose one "
         "without a blank at the end."),
     E, Ok, Ok, false},
    {Msg::OwnerPasswordNotStored, QT_TRANSLATE_NOOP("Messages", "Owner Password Error"),
     QT_TRANSLATE_NOOP("Messages",
                       "The owner password could not be stored in %File.  Error: %ErrorText."),
     E, Ok, Ok, false},
    {Msg::OwnerPasswordSetMeanwhile, QT_TRANSLATE_NOOP("Messages", "Owner Password"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "Another copy of Notivar has just answered this question: the owner-password setting it "
         "stored in %File is used."),
     E, Ok, Ok, false},
    {Msg::PrintWhichEntries, QT_TRANSLATE_NOOP("Messages", "Print"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "Print every entry of the list, in its order?|Yes: every entry.  No: only the highlighted "
         "entry."),
     Q, Yes | No | Cancel, Yes, false},
    {Msg::NothingToPrint, QT_TRANSLATE_NOOP("Messages", "Print"),
     QT_TRANSLATE_NOOP("Messages", "There is no list of entries to print or export."), E, Ok, Ok,
     false},
    {Msg::PrintError, QT_TRANSLATE_NOOP("Messages", "Print Error"),
     QT_TRANSLATE_NOOP("Messages", "The entries could not be printed.|Error: %ErrorText."), E, Ok,
     Ok, false},
    {Msg::ExportError, QT_TRANSLATE_NOOP("Messages", "Export Error"),
     QT_TRANSLATE_NOOP("Messages", "The entries could not be written to %File.|Error: %ErrorText."),
     E, Ok, Ok, false},
    {Msg::ImportError, QT_TRANSLATE_NOOP("Messages", "Import Error"),
     QT_TRANSLATE_NOOP("Messages",
                       "%File could not be imported; nothing was added.|Error: %ErrorText."),
     E, Ok, Ok, false},
    {Msg::ImportComplete, QT_TRANSLATE_NOOP("Messages", "Import Complete"),
     QT_TRANSLATE_NOOP("Messages", "%Message from %File."), MessageIcon::Information, Ok, Ok,
     false},
    {Msg::ConnectionLost, QT_TRANSLATE_NOOP("Messages", "Connection Lost"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "The connection to the server was lost; trying again\u2026|%Message|Cancel gives up; "
         "what you typed stays in the window."),
     E, Ok | Cancel, Ok, false},
    {Msg::ServerUnreachable, QT_TRANSLATE_NOOP("Messages", "Server Not Reached"),
     QT_TRANSLATE_NOOP("Messages", "The server could not be reached:|%Message|Try Again?"), Q,
     Yes | No, Yes, false},
    {Msg::ServerRefused, QT_TRANSLATE_NOOP("Messages", "Access Denied"),
     QT_TRANSLATE_NOOP("Messages", "The server refuses %File to this role: %ErrorText."), E, Ok, Ok,
     true},
    {Msg::AccessDeniedByServer, QT_TRANSLATE_NOOP("Messages", "Access Denied"),
     QT_TRANSLATE_NOOP(
         "Messages",
         "Could not get write access to %File so trying read-only.|The server said: %Message."),
     E, Ok, Ok, false},
    {Msg::EntryBeingChanged, QT_TRANSLATE_NOOP("Messages", "Entry Being Changed"),
     QT_TRANSLATE_NOOP("Messages", "%Message|Open it for change all the same?"), Q, Yes | No, Yes,
     false},
}};

} // namespace

// Uses the message number as the index, without a search. The id must be one of the table's
// messages: Msg::Count itself is one past the last row, and the range is not checked here. The
// reference points into the constant table, so it stays valid for the whole run and callers need
// no copy.
const MessageDef& messageDef(Msg id) {
    const auto& def = kMessages[static_cast<size_t>(id)];
    // Catches a row out of place, which would otherwise show another message's text, buttons and
    // fatal mark. It tests just the row asked for, so a shifted table shows up when one of the
    // moved messages is used, and only in builds where Q_ASSERT is active.
    Q_ASSERT(def.id == id);
    return def;
}

// QT_TRANSLATE_NOOP in the table only marks the literal for lupdate and leaves it in the source
// language; the lookup happens here, at each call, so a translator installed later still takes
// effect. The context "Messages" has to be the same in both places, or no translation is found and
// the source text comes back.
QString messageTitle(const MessageDef& def) {
    return QCoreApplication::translate("Messages", def.title);
}

// Returns the text with "|" and the placeholders still in it, for expandMessage() to work on. A
// translation must therefore carry %File, %ErrorText and %Message over letter for letter. The
// English literal is also the lookup key: rewording a row cuts it off from its existing
// translations until they are updated.
QString messageText(const MessageDef& def) {
    return QCoreApplication::translate("Messages", def.text);
}

// Translated apart from the message texts, so one translation serves all the fatal messages.
// ErrorManager::show() appends it after expandMessage() has run, so it is not searched for
// placeholders.
QString fatalSuffix() {
    return QCoreApplication::translate("Messages", kFatalSuffix);
}

// With the ExportError text, file "a|b.csv" and error text "Disk full (28)", the row's own "|"
// becomes a line break, and the result reads "The entries could not be written to a|b.csv." and,
// on the next line, "Error: Disk full (28)." An argument whose placeholder the text lacks is
// dropped without notice, and an empty argument takes its placeholder out and leaves the words
// around it.
QString expandMessage(const QString& text, const QString& file, const QString& errorText,
                      const QString& message) {
    // Line breaks first, so a "|" inside a filled-in text stays a "|".
    QString out = text;
    out.replace(QLatin1Char('|'), QLatin1Char('\n'));
    // Each replace takes every occurrence and matches case exactly, so "%file" would stay in the
    // text. No placeholder is the beginning of another, so filling one cannot eat part of the
    // next.
    out.replace(QLatin1String("%File"), file);
    out.replace(QLatin1String("%ErrorText"), errorText);
    // Filled last, so a "%File" or "%ErrorText" inside the message itself, such as a server's
    // reply, stays as it came.
    out.replace(QLatin1String("%Message"), message);
    return out;
}

} // namespace notivar

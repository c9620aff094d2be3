#include "Messages.h"

#include <array>

namespace notivar {

namespace {

constexpr MessageIcon Q = MessageIcon::Question;
constexpr MessageIcon E = MessageIcon::Exclamation;

constexpr std::array<MessageDef, static_cast<size_t>(Msg::Count)> kMessages{{
    {Msg::FileUsageError, "File Usage Error", "Attempt to use file (%File) before it was opened",
     E, Ok, Ok, true},
    {Msg::FileCreationError, "File Creation Error", "Error: (%ErrorText) creating %File.", E, Ok,
     Ok, true},
    {Msg::InvalidKey, "Invalid Key", "%File key file is invalid. Key must be rebuilt.", E, Ok, Ok,
     false},
    {Msg::KeyNotBuilt, "Key was not built", "Error: (%ErrorText) repairing key for %File.", E, Ok,
     Ok, true},
    {Msg::AccessDenied, "Access Denied", "Could not get write access to %File so trying read-only.",
     E, Ok, Ok, false},
    {Msg::FileAccessError, "File Access Error",
     "File %File could not be opened.  Error: %ErrorText.", E, Ok, Ok, true},
    {Msg::RecordRetrievalError, "Record Retrieval Error",
     "Error: (%ErrorText) attempting to access a record from the %File file.  Returning to "
     "previous window.",
     E, Ok, Ok, false},
    {Msg::AutoIncrementError, "Auto Increment Error",
     "Attempts to automatically number this record have failed.|File: %File|Error: "
     "%ErrorText.|Try Again?",
     Q, Yes | No, Yes, false},
    {Msg::DuplicateKeyError, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key: %Message", E, Ok, Ok, false},
    {Msg::RecordInsertError, "Record Insert Error",
     "An error was experienced during the creation of a record.|File: %File|Error: %ErrorText.", E,
     Ok, Ok, false},
    {Msg::TransactionCancelled, "Transaction cancelled",
     "Error: (%ErrorText) attempting to frame the transaction on %File.", E, Ok, Ok, false},
    {Msg::RecordChangedByOther, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed. Use the "
     "Ditto Button or Ctrl+' to recall your changes.",
     E, Ok, Ok, false},
    {Msg::RecordChangedByOtherPlain, "Record Was Not Updated",
     "This record was changed by another station. Those changes will now be displayed.", E, Ok, Ok,
     false},
    {Msg::RecordNotUpdated, "Record was not updated",
     "An error (%ErrorText) was experienced when making changes to the %File file.", E, Ok, Ok,
     false},
    {Msg::RecordNotDeleted, "Record was not deleted",
     "An error (%ErrorText) was experienced when deleting a record from the %File file.", E, Ok,
     Ok, false},
    {Msg::ConfirmDelete, "Confirm Delete",
     "Are you sure you want to delete the highlighted record?", Q, Yes | No, Yes, false},
    {Msg::SaveRecord, "Save Record", "Do you want to save the changes to this record?", Q,
     Yes | No | Cancel, Cancel, false},
    {Msg::RecordUpdateError, "Record Update Error",
     "An error was experienced changing this record. Do you want to try to save again?", Q,
     Yes | No | Cancel, Cancel, false},
    {Msg::RecordDeleteError, "Record Delete Error",
     "An error was experienced deleting this record. Do you want to try to delete it again?", Q,
     Yes | No, Yes, false},
    {Msg::ViewOpenError, "View Open Error",
     "Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored.",
     E, Ok, Ok, false},
    {Msg::OwnerPasswordUnsafe, "Owner Password Error",
     "The owner password file %File can be read by other users.|Make it readable by its owner "
     "only (chmod 600) and start the program again.",
     E, Ok, Ok, true},
    {Msg::OwnerPasswordUnreadable, "Owner Password Error",
     "The owner password file %File could not be read.  Error: %ErrorText.", E, Ok, Ok, true},
    {Msg::OwnerPasswordNotAFile, "Owner Password Error",
     "The owner password file %File is not a file.|Name a file that holds the password on its "
     "first line.",
     E, Ok, Ok, true},
    {Msg::OwnerPasswordNotNamed, "Owner Password Error",
     "NOTIVAR_OWNER_PASSWORD_FILE is set but names no file.|Name the owner password file in it, "
     "or unset it to use %File.",
     E, Ok, Ok, true},
    {Msg::OwnerPasswordTooLong, "Owner Password Error",
     "The owner password in %File is longer than 32 characters.|The record files are "
     "enciphered under at most 32 characters (bytes of UTF-8): shorten the first line of the "
     "file to them.",
     E, Ok, Ok, true},
    {Msg::EngineMislinked, "File Access Error",
     "The record-file engine of this build cannot encipher %File, so it was not opened.", E, Ok,
     Ok, true},
    {Msg::InvalidDate, "Invalid Date",
     "%Message is not a date.|Type the date as month/day/year, for example 1/5/2006.", E, Ok, Ok,
     false},
    {Msg::DataFolderUnusable, "Data Folder Error",
     "The data folder %File could not be used.  Error: %ErrorText.", E, Ok, Ok, true},
    {Msg::NewPasswordBlank, "Owner Password", "Type the owner password, the same twice.", E, Ok,
     Ok, false},
    {Msg::NewPasswordMismatch, "Owner Password",
     "The two passwords are not the same.|Type the same owner password twice.", E, Ok, Ok,
     false},
    {Msg::NewPasswordTooLong, "Owner Password",
     "The owner password is longer than 32 bytes.|Choose a shorter one.", E, Ok, Ok, false},
    {Msg::NewPasswordLineBreak, "Owner Password",
     "The owner password cannot hold a line break.", E, Ok, Ok, false},
    {Msg::NewPasswordTrailingBlank, "Owner Password",
     "The owner password ends in a blank, which would not count as part of it.|Choose one "
     "without a blank at the end.",
     E, Ok, Ok, false},
    {Msg::OwnerPasswordNotStored, "Owner Password Error",
     "The owner password could not be stored in %File.  Error: %ErrorText.", E, Ok, Ok, false},
    {Msg::OwnerPasswordSetMeanwhile, "Owner Password",
     "Another copy of Notivar has just answered this question: the owner-password setting it "
     "stored in %File is used.",
     E, Ok, Ok, false},
    {Msg::PrintWhichEntries, "Print",
     "Print every entry of the list, in its order?|Yes: every entry.  No: only the highlighted "
     "entry.",
     Q, Yes | No | Cancel, Yes, false},
    {Msg::NothingToPrint, "Print", "There is no list of entries to print or export.", E, Ok, Ok,
     false},
    {Msg::PrintError, "Print Error", "The entries could not be printed.|Error: %ErrorText.", E,
     Ok, Ok, false},
    {Msg::ExportError, "Export Error",
     "The entries could not be written to %File.|Error: %ErrorText.", E, Ok, Ok, false},
    {Msg::ImportError, "Import Error",
     "%File could not be imported; nothing was added.|Error: %ErrorText.", E, Ok, Ok, false},
    {Msg::ImportComplete, "Import Complete", "%Message from %File.", MessageIcon::Information, Ok,
     Ok, false},
    {Msg::ConnectionLost, "Connection Lost",
     "The connection to the server was lost; trying again\u2026|%Message|Cancel gives up; "
     "what you typed stays in the window.",
     E, Ok | Cancel, Ok, false},
    {Msg::ServerUnreachable, "Server Not Reached",
     "The server could not be reached:|%Message|Try Again?", Q, Yes | No, Yes,
     false},
    {Msg::ServerRefused, "Access Denied", "The server refuses %File to this role: %ErrorText.", E,
     Ok, Ok, true},
    {Msg::AccessDeniedByServer, "Access Denied",
     "Could not get write access to %File so trying read-only.|The server said: %Message.", E, Ok,
     Ok, false},
}};

} // namespace

const MessageDef& messageDef(Msg id)
{
    const auto& def = kMessages[static_cast<size_t>(id)];
    Q_ASSERT(def.id == id);
    return def;
}

QString expandMessage(const char* text, const QString& file, const QString& errorText,
                      const QString& message)
{
    // Line breaks first, so a "|" inside a filled-in text stays a "|".
    QString out = QString::fromUtf8(text);
    out.replace(QLatin1Char('|'), QLatin1Char('\n'));
    out.replace(QLatin1String("%File"), file);
    out.replace(QLatin1String("%ErrorText"), errorText);
    out.replace(QLatin1String("%Message"), message);
    return out;
}

} // namespace notivar

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [--data-dir DIR | --desktop | --server CONNECTION] [--no-spellcheck]
</source>
        <translation>Aufruf: %1 [--data-dir ORDNER | --desktop | --server VERBINDUNG] [--no-spellcheck]
</translation>
    </message>
    <message>
        <source>Notivar, a quick-reference database.

Options:
  --data-dir DIR    keep the data files in DIR (created when missing)
  --desktop         keep them in the user&apos;s data folder, $XDG_DATA_HOME/notivar
                    (normally ~/.local/share/notivar), as the menu entry does
  --server CONNECTION
                    keep the data on a PostgreSQL server: a libpq connection
                    string or URI (the password from ~/.pgpass, never here);
                    NOTIVAR_SERVER does the same
  --no-spellcheck   do not offer spell checking
  -h, --help        show this text and exit
  -v, --version     show the version and exit

Without --data-dir or --desktop the data files are in the current directory.
</source>
        <translation>Notivar, eine Nachschlagedatenbank.

Optionen:
  --data-dir ORDNER die Datendateien im ORDNER halten (angelegt, wenn er fehlt)
  --desktop         sie im Datenordner des Benutzers halten, $XDG_DATA_HOME/notivar
                    (meist ~/.local/share/notivar), wie der Menüeintrag
  --server VERBINDUNG
                    die Daten auf einem PostgreSQL-Server halten: eine
                    libpq-Verbindungszeichenkette oder URI (das Passwort aus
                    ~/.pgpass, nie hier); NOTIVAR_SERVER bewirkt dasselbe
  --no-spellcheck   keine Rechtschreibprüfung anbieten
  -h, --help        diesen Text zeigen und beenden
  -v, --version     die Version zeigen und beenden

Ohne --data-dir oder --desktop liegen die Datendateien im aktuellen Verzeichnis.
</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more.
</source>
        <translation>Mehr mit &apos;%1 --help&apos;.
</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>--data-dir and --desktop name different folders; give one.</source>
        <translation>--data-dir und --desktop nennen verschiedene Ordner; geben Sie einen an.</translation>
    </message>
    <message>
        <source>--data-dir is given more than once.</source>
        <translation>--data-dir ist mehrmals angegeben.</translation>
    </message>
    <message>
        <source>--data-dir needs a folder.</source>
        <translation>--data-dir braucht einen Ordner.</translation>
    </message>
    <message>
        <source>--server needs a connection string.</source>
        <translation>--server braucht eine Verbindungszeichenkette.</translation>
    </message>
</context>
<context>
    <name>EntryCommands</name>
    <message>
        <source>Printing…</source>
        <translation>Drucken…</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Laying out the pages…</source>
        <translation>Die Seiten werden gesetzt…</translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Writing %1…</source>
        <translation>%1 wird geschrieben…</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Entries (*.csv *.json);;All files (*)</source>
        <translation>Einträge (*.csv *.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The file cannot be read</source>
        <translation>Die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>%1 wird gelesen…</translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation>%1 wird importiert…</translation>
    </message>
    <message>
        <source>%1 rows were refused</source>
        <translation>%1 Zeilen wurden abgewiesen</translation>
    </message>
    <message>
        <source>%1, %2 and %3 were added</source>
        <translation>%1, %2 und %3 wurden hinzugefügt</translation>
    </message>
    <message>
        <source>entry</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>new category</source>
        <translation>neue Kategorie</translation>
    </message>
    <message>
        <source>new categories</source>
        <translation>neue Kategorien</translation>
    </message>
    <message>
        <source>new operating system</source>
        <translation>neues Betriebssystem</translation>
    </message>
    <message>
        <source>new operating systems</source>
        <translation>neue Betriebssysteme</translation>
    </message>
</context>
<context>
    <name>EntryPrintJob</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Date: %1      Category: %2      Operating system: %3</source>
        <translation>Datum: %1      Kategorie: %2      Betriebssystem: %3</translation>
    </message>
    <message>
        <source>The printer could not be started</source>
        <translation>Der Drucker konnte nicht gestartet werden</translation>
    </message>
</context>
<context>
    <name>FormRequest</name>
    <message>
        <source>View Record</source>
        <translation>Datensatz anzeigen</translation>
    </message>
    <message>
        <source>Adding a %1 Record</source>
        <translation>Neuer Datensatz: %1</translation>
    </message>
    <message>
        <source>Changing a %1 Record</source>
        <translation>Datensatz ändern: %1</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Notivar Help Contents</source>
        <translation>Inhalt der Notivar-Hilfe</translation>
    </message>
    <message>
        <source>The Entry List</source>
        <translation>Die Liste der Einträge</translation>
    </message>
    <message>
        <source>The View Window</source>
        <translation>Das Anzeigefenster</translation>
    </message>
    <message>
        <source>Searching the Entries</source>
        <translation>Die Einträge durchsuchen</translation>
    </message>
    <message>
        <source>The Entry Form</source>
        <translation>Das Eintragsformular</translation>
    </message>
    <message>
        <source>The Category Form</source>
        <translation>Das Kategorieformular</translation>
    </message>
    <message>
        <source>The Operating-System Form</source>
        <translation>Das Betriebssystemformular</translation>
    </message>
    <message>
        <source>Printing, Exporting and Importing</source>
        <translation>Drucken, Exportieren und Importieren</translation>
    </message>
    <message>
        <source>Data Files, Owner Password and Sharing</source>
        <translation>Datendateien, Besitzerpasswort und gemeinsame Nutzung</translation>
    </message>
    <message>
        <source>How to Use Help</source>
        <translation>Verwenden der Hilfe</translation>
    </message>
</context>
<context>
    <name>HelpEngine</name>
    <message>
        <source>Its topics file %1 is missing.</source>
        <translation>Ihre Themendatei %1 fehlt.</translation>
    </message>
</context>
<context>
    <name>HelpNotes</name>
    <message>
        <source>The help file %1 could not be opened.</source>
        <translation>Die Hilfedatei %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>No help topic for &quot;%1&quot; was found.</source>
        <translation>Zu „%1“ wurde kein Hilfethema gefunden.</translation>
    </message>
    <message>
        <source>Notivar Help</source>
        <translation>Notivar-Hilfe</translation>
    </message>
    <message>
        <source>Topics Found</source>
        <translation>Gefundene Themen</translation>
    </message>
    <message>
        <source>Topics for &quot;%1&quot;:</source>
        <translation>Themen zu „%1“:</translation>
    </message>
</context>
<context>
    <name>ImportPreview</name>
    <message>
        <source>This file cannot be imported: %1: %2</source>
        <translation>Diese Datei kann nicht importiert werden: %1: %2</translation>
    </message>
    <message>
        <source>%1 to add (%2), %3, %4; %5 of %6 refused.</source>
        <translation>%1 hinzuzufügen (%2), %3, %4; %5 von %6 abgewiesen.</translation>
    </message>
    <message>
        <source>entry</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>numbers kept from the file</source>
        <translation>Nummern aus der Datei übernommen</translation>
    </message>
    <message>
        <source>numbered from %1</source>
        <translation>nummeriert ab %1</translation>
    </message>
    <message>
        <source>new category</source>
        <translation>neue Kategorie</translation>
    </message>
    <message>
        <source>new categories</source>
        <translation>neue Kategorien</translation>
    </message>
    <message>
        <source>new operating system</source>
        <translation>neues Betriebssystem</translation>
    </message>
    <message>
        <source>new operating systems</source>
        <translation>neue Betriebssysteme</translation>
    </message>
    <message>
        <source>row</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Names matched: </source>
        <translation>Zugeordnete Namen: </translation>
    </message>
    <message>
        <source>; and %1 more</source>
        <translation>; und %1 weitere</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Operating System</source>
        <translation>Betriebssystem</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>None.</source>
        <translation>Keine.</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>About Notivar</source>
        <translation>Über Notivar</translation>
    </message>
    <message>
        <source>Notivar v1.000</source>
        <translation>Notivar v1.000</translation>
    </message>
    <message>
        <source>Quick reference database</source>
        <translation>Nachschlagedatenbank</translation>
    </message>
    <message>
        <source>Data folder:</source>
        <translation>Datenordner:</translation>
    </message>
    <message>
        <source>Settings folder:</source>
        <translation>Einstellungsordner:</translation>
    </message>
    <message>
        <source>The folder that holds notivar.INI and the owner-password setting</source>
        <translation>Der Ordner mit notivar.INI und der Einstellung des Besitzerpassworts</translation>
    </message>
    <message>
        <source>Help file:</source>
        <translation>Hilfedatei:</translation>
    </message>
    <message>
        <source>The help collection the Help menu opens</source>
        <translation>Die Hilfesammlung, die das Menü Hilfe öffnet</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Dieses Fenster schließen</translation>
    </message>
    <message>
        <source>Browsing Records</source>
        <translation>Datensätze durchsehen</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>OS</source>
        <translation>BS</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Add a new record to the database.</source>
        <translation>Einen neuen Datensatz in die Datenbank aufnehmen.</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Change the record that is currently highligfhted.</source>
        <translation>Den markierten Datensatz ändern.</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete the currently highlighted record.</source>
        <translation>Den markierten Datensatz löschen.</translation>
    </message>
    <message>
        <source>Record Number</source>
        <translation>Datensatznummer</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>View the currently highlighted record.</source>
        <translation>Den markierten Datensatz anzeigen.</translation>
    </message>
    <message>
        <source>Operating System</source>
        <translation>Betriebssystem</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Exit the Notivar application.</source>
        <translation>Die Anwendung Notivar beenden.</translation>
    </message>
    <message>
        <source>The Notivar</source>
        <translation>Notivar</translation>
    </message>
    <message>
        <source>Quick reference database v1.000</source>
        <translation>Nachschlagedatenbank v1.000</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Notivar developers</source>
        <translation>Copyright © 2026 Die Entwickler von Notivar</translation>
    </message>
    <message>
        <source>Notivar: Enciphering the Data Files</source>
        <translation>Notivar: Verschlüsseln der Datendateien</translation>
    </message>
    <message>
        <source>Notivar keeps its entries in two data files, Notivar.TPS and UpDate.TPS, in the data folder below. They can be enciphered under an owner password, so that nobody can read them without it.

The password is kept in your configuration folder, readable by you only, and is not shown again. Every copy of Notivar that works on these files needs the same password. Without one, the files are not enciphered. This question is asked only once.</source>
        <translation>Notivar hält seine Einträge in zwei Datendateien, Notivar.TPS und UpDate.TPS, im unten genannten Datenordner. Sie können unter einem Besitzerpasswort verschlüsselt werden, sodass niemand sie ohne dieses lesen kann.

Das Passwort wird in Ihrem Konfigurationsordner aufbewahrt, nur für Sie lesbar, und nicht wieder angezeigt. Jede Kopie von Notivar, die mit diesen Dateien arbeitet, braucht dasselbe Passwort. Ohne Passwort werden die Dateien nicht verschlüsselt. Diese Frage wird nur einmal gestellt.</translation>
    </message>
    <message>
        <source>The folder that will hold Notivar.TPS and UpDate.TPS</source>
        <translation>Der Ordner, der Notivar.TPS und UpDate.TPS aufnehmen wird</translation>
    </message>
    <message>
        <source>Owner &amp;password:</source>
        <translation>Besitzer&amp;passwort:</translation>
    </message>
    <message>
        <source>The owner password, at most 32 characters</source>
        <translation>Das Besitzerpasswort, höchstens 32 Zeichen</translation>
    </message>
    <message>
        <source>&amp;Type it again:</source>
        <translation>&amp;Noch einmal eingeben:</translation>
    </message>
    <message>
        <source>The same password again</source>
        <translation>Dasselbe Passwort noch einmal</translation>
    </message>
    <message>
        <source>At most 32 bytes: a letter such as é takes two.</source>
        <translation>Höchstens 32 Bytes: ein Buchstabe wie é belegt zwei.</translation>
    </message>
    <message>
        <source>&amp;Set Password</source>
        <translation>Passwort &amp;setzen</translation>
    </message>
    <message>
        <source>Encipher the data files under this password</source>
        <translation>Die Datendateien unter diesem Passwort verschlüsseln</translation>
    </message>
    <message>
        <source>Go On &amp;Without</source>
        <translation>&amp;Ohne weiter</translation>
    </message>
    <message>
        <source>Keep the data files without enciphering</source>
        <translation>Die Datendateien unverschlüsselt lassen</translation>
    </message>
    <message>
        <source>Import %1</source>
        <translation>%1 importieren</translation>
    </message>
    <message>
        <source>First entries of the file:</source>
        <translation>Erste Einträge der Datei:</translation>
    </message>
    <message>
        <source>The first entries of the file as they would be added.</source>
        <translation>Die ersten Einträge der Datei, wie sie hinzugefügt würden.</translation>
    </message>
    <message>
        <source>Refused rows:</source>
        <translation>Abgewiesene Zeilen:</translation>
    </message>
    <message>
        <source>Every row that cannot be imported, with its line (or JSON path) and why.</source>
        <translation>Jede Zeile, die nicht importiert werden kann, mit ihrer Zeile (oder ihrem JSON-Pfad) und dem Grund.</translation>
    </message>
    <message>
        <source>&amp;Skip refused rows and import the others</source>
        <translation>Abgewiesene Zeilen über&amp;springen und die übrigen importieren</translation>
    </message>
    <message>
        <source>Nothing is written until you press Import. The import is all or nothing, and other stations wait until it ends.</source>
        <translation>Nichts wird geschrieben, bevor Sie Importieren drücken. Der Import geschieht ganz oder gar nicht, und andere Stationen warten, bis er endet.</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importieren</translation>
    </message>
    <message>
        <source>Add the entries in one step.</source>
        <translation>Die Einträge in einem Schritt hinzufügen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close without importing anything.</source>
        <translation>Schließen, ohne etwas zu importieren.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>P&amp;rint...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print the highlighted entry or every entry of the list</source>
        <translation>Den markierten Eintrag oder alle Einträge der Liste drucken</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau...</translation>
    </message>
    <message>
        <source>Show the pages as they would print</source>
        <translation>Die Seiten so zeigen, wie sie gedruckt würden</translation>
    </message>
    <message>
        <source>Export as P&amp;DF...</source>
        <translation>Als &amp;PDF exportieren...</translation>
    </message>
    <message>
        <source>Write the printed pages to a PDF file</source>
        <translation>Die gedruckten Seiten in eine PDF-Datei schreiben</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Write the entries to a CSV, JSON, Markdown or HTML file</source>
        <translation>Die Einträge in eine CSV-, JSON-, Markdown- oder HTML-Datei schreiben</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>Add the entries of a CSV or JSON file</source>
        <translation>Die Einträge einer CSV- oder JSON-Datei hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Print Setup ...</source>
        <translation>Drucker ein&amp;richten ...</translation>
    </message>
    <message>
        <source>Setup printer</source>
        <translation>Drucker einrichten</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit this application</source>
        <translation>Diese Anwendung beenden</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Remove item to Windows Clipboard</source>
        <translation>In die Zwischenablage verschieben</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy item to Windows Clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>Paste contents of Windows Clipboard</source>
        <translation>Den Inhalt der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>Search the entries for words</source>
        <translation>Die Einträge nach Wörtern durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>Create and Arrange windows</source>
        <translation>Fenster anlegen und anordnen</translation>
    </message>
    <message>
        <source>T&amp;ile</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>Make all open windows visible</source>
        <translation>Alle offenen Fenster sichtbar machen</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>Ü&amp;berlappend</translation>
    </message>
    <message>
        <source>Stack all open windows</source>
        <translation>Alle offenen Fenster stapeln</translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation>&amp;Symbole anordnen</translation>
    </message>
    <message>
        <source>Align all window icons</source>
        <translation>Alle Fenstersymbole ausrichten</translation>
    </message>
    <message>
        <source>&amp;Entries</source>
        <translation>&amp;Einträge</translation>
    </message>
    <message>
        <source>Show the list of entries</source>
        <translation>Die Liste der Einträge zeigen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Windows Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>View the contents of the help file</source>
        <translation>Den Inhalt der Hilfedatei zeigen</translation>
    </message>
    <message>
        <source>&amp;Search for Help On...</source>
        <translation>&amp;Suche nach Hilfe zu...</translation>
    </message>
    <message>
        <source>Search for help on a subject</source>
        <translation>Hilfe zu einem Thema suchen</translation>
    </message>
    <message>
        <source>&amp;How to Use Help</source>
        <translation>&amp;Verwenden der Hilfe</translation>
    </message>
    <message>
        <source>How to use Windows Help</source>
        <translation>Wie man die Hilfe verwendet</translation>
    </message>
    <message>
        <source>&amp;About Notivar...</source>
        <translation>Ü&amp;ber Notivar...</translation>
    </message>
    <message>
        <source>Show the version and the folders in use</source>
        <translation>Die Version und die verwendeten Ordner zeigen</translation>
    </message>
    <message>
        <source>F&amp;ind:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Words, netw*, &quot;a phrase&quot;, OR, -word, title:, category:, os: (F1 for more)</source>
        <translation>Wörter, netw*, &quot;eine Wendung&quot;, OR, -wort, title:, category:, os: (F1 für mehr)</translation>
    </message>
    <message>
        <source>Type what to look for; the results follow as you type</source>
        <translation>Geben Sie ein, wonach gesucht wird; die Ergebnisse folgen beim Tippen</translation>
    </message>
    <message>
        <source>Enter or a double click views the entry</source>
        <translation>Eingabetaste oder Doppelklick zeigt den Eintrag</translation>
    </message>
    <message>
        <source>Found in the description</source>
        <translation>Fundstelle in der Beschreibung</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>View the highlighted entry.</source>
        <translation>Den markierten Eintrag anzeigen.</translation>
    </message>
    <message>
        <source>Show in &amp;Browse</source>
        <translation>In der &amp;Liste zeigen</translation>
    </message>
    <message>
        <source>Highlight the entry in the list of entries, in its current order.</source>
        <translation>Den Eintrag in der Liste der Einträge markieren, in ihrer jetzigen Reihenfolge.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close the search.</source>
        <translation>Die Suche schließen.</translation>
    </message>
    <message>
        <source>Update the Category File</source>
        <translation>Kategoriedatei bearbeiten</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Enter a descriptive category name. Check your Spelling before clicking okay since this record can not be edited.</source>
        <translation>Geben Sie einen treffenden Kategorienamen ein. Prüfen Sie die Rechtschreibung vor OK, denn dieser Datensatz kann nicht bearbeitet werden.</translation>
    </message>
    <message>
        <source>Save the record and return to the article editing form.</source>
        <translation>Den Datensatz speichern und zum Formular des Artikels zurückkehren.</translation>
    </message>
    <message>
        <source>Exit without saving the record.</source>
        <translation>Beenden, ohne den Datensatz zu speichern.</translation>
    </message>
    <message>
        <source>Update the Operating System File</source>
        <translation>Betriebssystemdatei bearbeiten</translation>
    </message>
    <message>
        <source>OS:</source>
        <translation>BS:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Save the record and exit returning to the edit article form.</source>
        <translation>Den Datensatz speichern und zum Formular des Artikels zurückkehren.</translation>
    </message>
    <message>
        <source>Exit without saving the record and return to the edit article form.</source>
        <translation>Ohne Speichern zum Formular des Artikels zurückkehren.</translation>
    </message>
    <message>
        <source>Record Number:</source>
        <translation>Nummer:</translation>
    </message>
    <message>
        <source>Date Of Record:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Enter date the record is being added to the datbase.</source>
        <translation>Geben Sie das Datum ein, an dem der Datensatz in die Datenbank aufgenommen wird.</translation>
    </message>
    <message>
        <source>Choose the category or type in the name of a new category.</source>
        <translation>Wählen Sie die Kategorie oder geben Sie den Namen einer neuen Kategorie ein.</translation>
    </message>
    <message>
        <source>Operating System:</source>
        <translation>Betriebssystem:</translation>
    </message>
    <message>
        <source>Choose or add a new operating system name.</source>
        <translation>Wählen Sie ein Betriebssystem oder fügen Sie einen neuen Namen hinzu.</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Enter an easily identified title for the record.</source>
        <translation>Geben Sie einen leicht erkennbaren Titel für den Datensatz ein.</translation>
    </message>
    <message>
        <source>Type in the specifics of the article.</source>
        <translation>Geben Sie die Einzelheiten des Artikels ein.</translation>
    </message>
    <message>
        <source>Check &amp;Spelling</source>
        <translation>&amp;Rechtschreibung</translation>
    </message>
    <message>
        <source>Checks the spelling in the text box(es) above</source>
        <translation>Prüft die Rechtschreibung in den Textfeldern oben</translation>
    </message>
    <message>
        <source>Save the record and return to the primary browse screen.</source>
        <translation>Den Datensatz speichern und zur Liste zurückkehren.</translation>
    </message>
    <message>
        <source>Exit without saving the record and return to the primary browse window.</source>
        <translation>Ohne Speichern zur Liste zurückkehren.</translation>
    </message>
    <message>
        <source>Return to main browse window.</source>
        <translation>Zur Liste zurückkehren.</translation>
    </message>
    <message>
        <source>Dele&amp;ted Entries...</source>
        <translation>Gelöschte Einträ&amp;ge...</translation>
    </message>
    <message>
        <source>List the deleted entries and bring one back</source>
        <translation>Die gelöschten Einträge zeigen und einen zurückholen</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;Verlauf...</translation>
    </message>
    <message>
        <source>Show the saved versions of the entry, compare and restore them</source>
        <translation>Die gespeicherten Versionen des Eintrags zeigen, vergleichen und wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undo the last change to the text being edited</source>
        <translation>Die letzte Änderung am bearbeiteten Text rückgängig machen</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Make the change undone again</source>
        <translation>Die rückgängig gemachte Änderung wiederherstellen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles &amp;markieren</translation>
    </message>
    <message>
        <source>Select all the text being edited</source>
        <translation>Den ganzen bearbeiteten Text markieren</translation>
    </message>
    <message>
        <source>&amp;Date Of Record:</source>
        <translation>&amp;Datum des Datensatzes:</translation>
    </message>
    <message>
        <source>&amp;Category:</source>
        <translation>&amp;Kategorie:</translation>
    </message>
    <message>
        <source>&amp;Operating System:</source>
        <translation>&amp;Betriebssystem:</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>O&amp;K</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Data kept in:</source>
        <translation>Daten in:</translation>
    </message>
    <message>
        <source>Where the entries are kept: the folder of Notivar.TPS and UpDate.TPS, or the server</source>
        <translation>Wo die Einträge liegen: der Ordner mit Notivar.TPS und UpDate.TPS oder der Server</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>File Usage Error</source>
        <translation>Fehler bei der Dateiverwendung</translation>
    </message>
    <message>
        <source>Attempt to use file (%File) before it was opened</source>
        <translation>Versuch, die Datei (%File) zu verwenden, bevor sie geöffnet war</translation>
    </message>
    <message>
        <source>File Creation Error</source>
        <translation>Fehler beim Anlegen der Datei</translation>
    </message>
    <message>
        <source>Error: (%ErrorText) creating %File.</source>
        <translation>Fehler: (%ErrorText) beim Anlegen von %File.</translation>
    </message>
    <message>
        <source>Invalid Key</source>
        <translation>Ungültiger Schlüssel</translation>
    </message>
    <message>
        <source>%File key file is invalid. Key must be rebuilt.</source>
        <translation>Die Schlüsseldatei von %File ist ungültig. Der Schlüssel muss neu aufgebaut werden.</translation>
    </message>
    <message>
        <source>Key was not built</source>
        <translation>Schlüssel wurde nicht aufgebaut</translation>
    </message>
    <message>
        <source>Error: (%ErrorText) repairing key for %File.</source>
        <translation>Fehler: (%ErrorText) beim Reparieren des Schlüssels für %File.</translation>
    </message>
    <message>
        <source>Access Denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Could not get write access to %File so trying read-only.</source>
        <translation>Kein Schreibzugriff auf %File, daher Versuch mit Nur-Lesen.</translation>
    </message>
    <message>
        <source>File Access Error</source>
        <translation>Fehler beim Dateizugriff</translation>
    </message>
    <message>
        <source>File %File could not be opened.  Error: %ErrorText.</source>
        <translation>Die Datei %File konnte nicht geöffnet werden.  Fehler: %ErrorText.</translation>
    </message>
    <message>
        <source>Record Retrieval Error</source>
        <translation>Fehler beim Lesen des Datensatzes</translation>
    </message>
    <message>
        <source>Error: (%ErrorText) attempting to access a record from the %File file.  Returning to previous window.</source>
        <translation>Fehler: (%ErrorText) beim Zugriff auf einen Datensatz der Datei %File.  Zurück zum vorigen Fenster.</translation>
    </message>
    <message>
        <source>Auto Increment Error</source>
        <translation>Fehler bei der automatischen Nummerierung</translation>
    </message>
    <message>
        <source>Attempts to automatically number this record have failed.|File: %File|Error: %ErrorText.|Try Again?</source>
        <translation>Dieser Datensatz konnte nicht automatisch nummeriert werden.|Datei: %File|Fehler: %ErrorText.|Noch einmal versuchen?</translation>
    </message>
    <message>
        <source>Duplicate Key Error</source>
        <translation>Fehler: doppelter Schlüssel</translation>
    </message>
    <message>
        <source>Adding this record creates a duplicate entry for the key: %Message</source>
        <translation>Dieser Datensatz ergäbe einen doppelten Eintrag für den Schlüssel: %Message</translation>
    </message>
    <message>
        <source>Record Insert Error</source>
        <translation>Fehler beim Einfügen des Datensatzes</translation>
    </message>
    <message>
        <source>An error was experienced during the creation of a record.|File: %File|Error: %ErrorText.</source>
        <translation>Beim Anlegen eines Datensatzes ist ein Fehler aufgetreten.|Datei: %File|Fehler: %ErrorText.</translation>
    </message>
    <message>
        <source>Transaction cancelled</source>
        <translation>Transaktion abgebrochen</translation>
    </message>
    <message>
        <source>Error: (%ErrorText) attempting to frame the transaction on %File.</source>
        <translation>Fehler: (%ErrorText) beim Beginnen der Transaktion auf %File.</translation>
    </message>
    <message>
        <source>Record Was Not Updated</source>
        <translation>Datensatz wurde nicht geändert</translation>
    </message>
    <message>
        <source>This record was changed by another station. Those changes will now be displayed. Use the Ditto Button or Ctrl+&apos; to recall your changes.</source>
        <translation>Dieser Datensatz wurde von einer anderen Station geändert. Deren Änderungen werden jetzt angezeigt. Mit der Ditto-Schaltfläche oder Strg+&apos; holen Sie Ihre Änderungen zurück.</translation>
    </message>
    <message>
        <source>This record was changed by another station. Those changes will now be displayed.</source>
        <translation>Dieser Datensatz wurde von einer anderen Station geändert. Deren Änderungen werden jetzt angezeigt.</translation>
    </message>
    <message>
        <source>Record was not updated</source>
        <translation>Datensatz wurde nicht geändert</translation>
    </message>
    <message>
        <source>An error (%ErrorText) was experienced when making changes to the %File file.</source>
        <translation>Beim Ändern der Datei %File ist ein Fehler (%ErrorText) aufgetreten.</translation>
    </message>
    <message>
        <source>Record was not deleted</source>
        <translation>Datensatz wurde nicht gelöscht</translation>
    </message>
    <message>
        <source>An error (%ErrorText) was experienced when deleting a record from the %File file.</source>
        <translation>Beim Löschen eines Datensatzes der Datei %File ist ein Fehler (%ErrorText) aufgetreten.</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the highlighted record?</source>
        <translation>Wollen Sie den markierten Datensatz wirklich löschen?</translation>
    </message>
    <message>
        <source>Save Record</source>
        <translation>Datensatz speichern</translation>
    </message>
    <message>
        <source>Do you want to save the changes to this record?</source>
        <translation>Wollen Sie die Änderungen an diesem Datensatz speichern?</translation>
    </message>
    <message>
        <source>Record Update Error</source>
        <translation>Fehler beim Ändern des Datensatzes</translation>
    </message>
    <message>
        <source>An error was experienced changing this record. Do you want to try to save again?</source>
        <translation>Beim Ändern dieses Datensatzes ist ein Fehler aufgetreten. Wollen Sie noch einmal speichern?</translation>
    </message>
    <message>
        <source>Record Delete Error</source>
        <translation>Fehler beim Löschen des Datensatzes</translation>
    </message>
    <message>
        <source>An error was experienced deleting this record. Do you want to try to delete it again?</source>
        <translation>Beim Löschen dieses Datensatzes ist ein Fehler aufgetreten. Wollen Sie ihn noch einmal löschen?</translation>
    </message>
    <message>
        <source>View Open Error</source>
        <translation>Fehler beim Öffnen der Sicht</translation>
    </message>
    <message>
        <source>Error: (%ErrorText) attempting to open the current VIEW. Filter and Range Limits ignored.</source>
        <translation>Fehler: (%ErrorText) beim Öffnen der aktuellen Sicht. Filter und Bereichsgrenzen werden übergangen.</translation>
    </message>
    <message>
        <source>Owner Password Error</source>
        <translation>Fehler beim Besitzerpasswort</translation>
    </message>
    <message>
        <source>The owner password file %File can be read by other users.|Make it readable by its owner only (chmod 600) and start the program again.</source>
        <translation>Die Besitzerpasswortdatei %File ist für andere Benutzer lesbar.|Machen Sie sie nur für ihren Besitzer lesbar (chmod 600) und starten Sie das Programm erneut.</translation>
    </message>
    <message>
        <source>The owner password file %File could not be read.  Error: %ErrorText.</source>
        <translation>Die Besitzerpasswortdatei %File konnte nicht gelesen werden.  Fehler: %ErrorText.</translation>
    </message>
    <message>
        <source>The owner password file %File is not a file.|Name a file that holds the password on its first line.</source>
        <translation>Die Besitzerpasswortdatei %File ist keine Datei.|Nennen Sie eine Datei, die das Passwort in ihrer ersten Zeile enthält.</translation>
    </message>
    <message>
        <source>NOTIVAR_OWNER_PASSWORD_FILE is set but names no file.|Name the owner password file in it, or unset it to use %File.</source>
        <translation>NOTIVAR_OWNER_PASSWORD_FILE ist gesetzt, nennt aber keine Datei.|Nennen Sie darin die Besitzerpasswortdatei, oder entfernen Sie die Variable, um %File zu verwenden.</translation>
    </message>
    <message>
        <source>The owner password in %File is longer than 32 characters.|The record files are enciphered under at most 32 characters (bytes of UTF-8): shorten the first line of the file to them.</source>
        <translation>Das Besitzerpasswort in %File ist länger als 32 Zeichen.|Die Datendateien werden unter höchstens 32 Zeichen (Bytes in UTF-8) verschlüsselt: kürzen Sie die erste Zeile der Datei darauf.</translation>
    </message>
    <message>
        <source>The record-file engine of this build cannot encipher %File, so it was not opened.</source>
        <translation>Die Datenbankmaschine dieses Builds kann %File nicht verschlüsseln, daher wurde die Datei nicht geöffnet.</translation>
    </message>
    <message>
        <source>Invalid Date</source>
        <translation>Ungültiges Datum</translation>
    </message>
    <message>
        <source>%Message is not a date.|Type the date as month/day/year, for example 1/5/2006.</source>
        <translation>%Message ist kein Datum.|Geben Sie das Datum als Monat/Tag/Jahr ein, zum Beispiel 1/5/2006.</translation>
    </message>
    <message>
        <source>Data Folder Error</source>
        <translation>Fehler beim Datenordner</translation>
    </message>
    <message>
        <source>The data folder %File could not be used.  Error: %ErrorText.</source>
        <translation>Der Datenordner %File konnte nicht verwendet werden.  Fehler: %ErrorText.</translation>
    </message>
    <message>
        <source>Owner Password</source>
        <translation>Besitzerpasswort</translation>
    </message>
    <message>
        <source>Type the owner password, the same twice.</source>
        <translation>Geben Sie das Besitzerpasswort zweimal gleich ein.</translation>
    </message>
    <message>
        <source>The two passwords are not the same.|Type the same owner password twice.</source>
        <translation>Die beiden Passwörter sind nicht gleich.|Geben Sie zweimal dasselbe Besitzerpasswort ein.</translation>
    </message>
    <message>
        <source>The owner password is longer than 32 bytes.|Choose a shorter one.</source>
        <translation>Das Besitzerpasswort ist länger als 32 Bytes.|Wählen Sie ein kürzeres.</translation>
    </message>
    <message>
        <source>The owner password cannot hold a line break.</source>
        <translation>Das Besitzerpasswort kann keinen Zeilenumbruch enthalten.</translation>
    </message>
    <message>
        <source>The owner password ends in a blank, which would not count as part of it.|Choose one without a blank at the end.</source>
        <translation>Das Besitzerpasswort endet mit einem Leerzeichen, das nicht mitzählen würde.|Wählen Sie eines ohne Leerzeichen am Ende.</translation>
    </message>
    <message>
        <source>The owner password could not be stored in %File.  Error: %ErrorText.</source>
        <translation>Das Besitzerpasswort konnte nicht in %File gespeichert werden.  Fehler: %ErrorText.</translation>
    </message>
    <message>
        <source>Another copy of Notivar has just answered this question: the owner-password setting it stored in %File is used.</source>
        <translation>Eine andere Kopie von Notivar hat diese Frage soeben beantwortet: die von ihr in %File gespeicherte Einstellung des Besitzerpassworts wird verwendet.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print every entry of the list, in its order?|Yes: every entry.  No: only the highlighted entry.</source>
        <translation>Alle Einträge der Liste in ihrer Reihenfolge drucken?|Ja: alle Einträge.  Nein: nur der markierte Eintrag.</translation>
    </message>
    <message>
        <source>There is no list of entries to print or export.</source>
        <translation>Es gibt keine Liste von Einträgen zum Drucken oder Exportieren.</translation>
    </message>
    <message>
        <source>Print Error</source>
        <translation>Druckfehler</translation>
    </message>
    <message>
        <source>The entries could not be printed.|Error: %ErrorText.</source>
        <translation>Die Einträge konnten nicht gedruckt werden.|Fehler: %ErrorText.</translation>
    </message>
    <message>
        <source>Export Error</source>
        <translation>Exportfehler</translation>
    </message>
    <message>
        <source>The entries could not be written to %File.|Error: %ErrorText.</source>
        <translation>Die Einträge konnten nicht in %File geschrieben werden.|Fehler: %ErrorText.</translation>
    </message>
    <message>
        <source>Import Error</source>
        <translation>Importfehler</translation>
    </message>
    <message>
        <source>%File could not be imported; nothing was added.|Error: %ErrorText.</source>
        <translation>%File konnte nicht importiert werden; nichts wurde hinzugefügt.|Fehler: %ErrorText.</translation>
    </message>
    <message>
        <source>Import Complete</source>
        <translation>Import abgeschlossen</translation>
    </message>
    <message>
        <source>%Message from %File.</source>
        <translation>%Message aus %File.</translation>
    </message>
    <message>
        <source>Connection Lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <source>The connection to the server was lost; trying again…|%Message|Cancel gives up; what you typed stays in the window.</source>
        <translation>Die Verbindung zum Server ist verloren; neuer Versuch…|%Message|Abbrechen gibt auf; was Sie eingegeben haben, bleibt im Fenster.</translation>
    </message>
    <message>
        <source>Server Not Reached</source>
        <translation>Server nicht erreicht</translation>
    </message>
    <message>
        <source>The server could not be reached:|%Message|Try Again?</source>
        <translation>Der Server konnte nicht erreicht werden:|%Message|Noch einmal versuchen?</translation>
    </message>
    <message>
        <source>The server refuses %File to this role: %ErrorText.</source>
        <translation>Der Server verweigert dieser Rolle %File: %ErrorText.</translation>
    </message>
    <message>
        <source>Could not get write access to %File so trying read-only.|The server said: %Message.</source>
        <translation>Kein Schreibzugriff auf %File, daher Versuch mit Nur-Lesen.|Der Server sagte: %Message.</translation>
    </message>
    <message>
        <source>  Press OK to end this application</source>
        <translation>  Drücken Sie OK, um diese Anwendung zu beenden</translation>
    </message>
    <message>
        <source>Entry Being Changed</source>
        <translation>Eintrag wird geändert</translation>
    </message>
    <message>
        <source>%Message|Open it for change all the same?</source>
        <translation>%Message|Trotzdem zum Ändern öffnen?</translation>
    </message>
    <message>
        <source>This record was deleted by another station while you were changing it.|Save your values as a new record?|Yes: save them as a new record.  No: leave without saving.</source>
        <translation>Dieser Datensatz wurde von einer anderen Station gelöscht, während Sie ihn geändert haben.|Ihre Werte als neuen Datensatz speichern?|Ja: als neuen Datensatz speichern.  Nein: ohne Speichern verlassen.</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SearchTivetWindow</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
</context>
<context>
    <name>SearchWorker</name>
    <message>
        <source>This store has no search index</source>
        <translation>Dieser Datenbestand hat keinen Suchindex</translation>
    </message>
</context>
<context>
    <name>SpellCheckDialog</name>
    <message>
        <source>Not in Dictionary:</source>
        <translation>Nicht im Wörterbuch:</translation>
    </message>
    <message>
        <source>Repeated Word:</source>
        <translation>Wiederholtes Wort:</translation>
    </message>
    <message>
        <source>Capitalization:</source>
        <translation>Großschreibung:</translation>
    </message>
    <message>
        <source>Use of &quot;a&quot; or &quot;an&quot;:</source>
        <translation>Gebrauch von „a“ oder „an“:</translation>
    </message>
    <message>
        <source>Spacing:</source>
        <translation>Abstände:</translation>
    </message>
    <message>
        <source>Subject-Verb Agreement:</source>
        <translation>Übereinstimmung von Subjekt und Verb:</translation>
    </message>
    <message>
        <source>The word &quot;%1&quot; is written twice.</source>
        <translation>Das Wort „%1“ steht zweimal da.</translation>
    </message>
    <message>
        <source>A sentence begins with a capital letter.</source>
        <translation>Ein Satz beginnt mit einem Großbuchstaben.</translation>
    </message>
    <message>
        <source>Use &quot;an&quot; before a vowel sound and &quot;a&quot; before a consonant sound.</source>
        <translation>„an“ steht vor einem Vokal, „a“ vor einem Konsonanten.</translation>
    </message>
    <message>
        <source>There are two blanks between these words.</source>
        <translation>Zwischen diesen Wörtern stehen zwei Leerzeichen.</translation>
    </message>
    <message>
        <source>The verb does not agree with its subject: &quot;%1&quot;.</source>
        <translation>Das Verb passt nicht zu seinem Subjekt: „%1“.</translation>
    </message>
</context>
<context>
    <name>Utf8TextLimit</name>
    <message>
        <source>The description holds at most %1 bytes</source>
        <translation>Die Beschreibung fasst höchstens %1 Bytes</translation>
    </message>
</context>
<context>
    <name>WindowMenu</name>
    <message>
        <source>Window %1</source>
        <translation>Fenster %1</translation>
    </message>
</context>
<context>
    <name>notivar::automation::AutomationContainer</name>
    <message>
        <source>Automation Error</source>
        <translation>Automatisierungsfehler</translation>
    </message>
    <message>
        <source>The container was destroyed</source>
        <translation>Der Container wurde zerstört</translation>
    </message>
    <message>
        <source>The object could not be created</source>
        <translation>Das Objekt konnte nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>notivar::browse::BrowseTivetWindow</name>
    <message>
        <source>Record Not Found</source>
        <translation>Datensatz nicht gefunden</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;Verlauf...</translation>
    </message>
    <message>
        <source>another station</source>
        <translation>einer anderen Station</translation>
    </message>
    <message>
        <source>station %1</source>
        <translation>Station %1</translation>
    </message>
    <message>
        <source>Entry %1 is being changed at %2 since %3.</source>
        <translation>Eintrag %1 wird seit %3 an %2 geändert.</translation>
    </message>
</context>
<context>
    <name>notivar::browse::DeletedEntriesWindow</name>
    <message>
        <source>Deleted Entries</source>
        <translation>Gelöschte Einträge</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Deleted entries</source>
        <translation>Gelöschte Einträge</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Add the entry back through the entry form, under its old number when it is free</source>
        <translation>Fügt den Eintrag über das Eintragsformular wieder hinzu, unter seiner alten Nummer, wenn sie frei ist</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>the journal could not be opened</source>
        <translation>das Journal ließ sich nicht öffnen</translation>
    </message>
    <message>
        <source>The journal could not be read: %1</source>
        <translation>Das Journal ließ sich nicht lesen: %1</translation>
    </message>
    <message>
        <source>No deleted entries are waiting to be brought back.</source>
        <translation>Keine gelöschten Einträge warten auf Wiederherstellung.</translation>
    </message>
    <message>
        <source>1 deleted entry, as it was when deleted.</source>
        <translation>1 gelöschter Eintrag, wie er beim Löschen war.</translation>
    </message>
    <message>
        <source>%1 deleted entries, each as it was when deleted.</source>
        <translation>%1 gelöschte Einträge, jeder wie beim Löschen.</translation>
    </message>
</context>
<context>
    <name>notivar::browse::HistoryWindow</name>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Operating system</source>
        <translation>Betriebssystem</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>, saved %1</source>
        <translation>, gespeichert %1</translation>
    </message>
    <message>
        <source> by %1</source>
        <translation> von %1</translation>
    </message>
    <message>
        <source>(deleted)</source>
        <translation>(gelöscht)</translation>
    </message>
    <message>
        <source>(first version)</source>
        <translation>(erste Version)</translation>
    </message>
    <message>
        <source>(no change)</source>
        <translation>(keine Änderung)</translation>
    </message>
    <message>
        <source>History of Entry %1</source>
        <translation>Verlauf von Eintrag %1</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Versions, newest first</source>
        <translation>Versionen, neueste zuerst</translation>
    </message>
    <message>
        <source>The chosen version, or two compared</source>
        <translation>Die gewählte Version oder zwei im Vergleich</translation>
    </message>
    <message>
        <source>&amp;Restore this version</source>
        <translation>Diese Version &amp;wiederherstellen</translation>
    </message>
    <message>
        <source>Open the entry form with this version&apos;s values; OK saves them</source>
        <translation>Öffnet das Eintragsformular mit den Werten dieser Version; OK speichert sie</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Choose one version to see it, two (Ctrl+click) to compare them.</source>
        <translation>Eine Version wählen, um sie zu sehen, zwei (Strg+Klick), um sie zu vergleichen.</translation>
    </message>
    <message>
        <source>the journal could not be opened</source>
        <translation>das Journal ließ sich nicht öffnen</translation>
    </message>
    <message>
        <source>The journal could not be read: %1</source>
        <translation>Das Journal ließ sich nicht lesen: %1</translation>
    </message>
    <message>
        <source>Entry %1 has no saved versions.</source>
        <translation>Eintrag %1 hat keine gespeicherten Versionen.</translation>
    </message>
    <message>
        <source>Entry %1, &quot;%2&quot;: %3 saved versions, newest first.</source>
        <translation>Eintrag %1, „%2“: %3 gespeicherte Versionen, neueste zuerst.</translation>
    </message>
    <message>
        <source>Choose two versions to compare them.</source>
        <translation>Zwei Versionen wählen, um sie zu vergleichen.</translation>
    </message>
    <message>
        <source>changed, below</source>
        <translation>geändert, siehe unten</translation>
    </message>
    <message>
        <source>the same</source>
        <translation>unverändert</translation>
    </message>
</context>
<context>
    <name>notivar::browse::SearchResultsModel</name>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>OS</source>
        <translation>BS</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Found in the description</source>
        <translation>Fundstelle in der Beschreibung</translation>
    </message>
</context>
<context>
    <name>notivar::browse::SearchTivetWindow</name>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Building the search index…</source>
        <translation>Der Suchindex wird aufgebaut…</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Building the search index of this file, once: %L1 of %L2 entries.
About %3 left. Other stations can go on working meanwhile;
with Later, the search finds only the entries indexed so far.</source>
        <translation>Der Suchindex dieser Datei wird einmalig aufgebaut: %L1 von %L2 Einträgen.
Noch etwa %3. Andere Stationen können unterdessen weiterarbeiten;
mit Später findet die Suche nur die bisher indizierten Einträge.</translation>
    </message>
    <message>
        <source>a moment</source>
        <translation>einen Augenblick</translation>
    </message>
    <message>
        <source>This store cannot be searched.</source>
        <translation>Dieser Datenbestand kann nicht durchsucht werden.</translation>
    </message>
    <message>
        <source>The search index could not be built (the file is read-only or busy): nothing can be found yet.</source>
        <translation>Der Suchindex konnte nicht aufgebaut werden (die Datei ist schreibgeschützt oder belegt): noch kann nichts gefunden werden.</translation>
    </message>
    <message>
        <source>The search index holds about %L1 of %L2 entries so far: what is not yet indexed is not found.</source>
        <translation>Der Suchindex enthält bisher etwa %L1 von %L2 Einträgen: was noch nicht indiziert ist, wird nicht gefunden.</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Suche läuft…</translation>
    </message>
    <message>
        <source> Ask someone who may write to the files to open the program once, or to run notivar-admin rebuild; then search again.</source>
        <translation> Bitten Sie jemanden mit Schreibrecht auf die Dateien, das Programm einmal zu öffnen oder notivar-admin rebuild auszuführen; suchen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The search failed: %1</source>
        <translation>Die Suche ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>No entry found.</source>
        <translation>Kein Eintrag gefunden.</translation>
    </message>
    <message>
        <source>1 entry found.</source>
        <translation>1 Eintrag gefunden.</translation>
    </message>
    <message>
        <source>%L1 entries found.</source>
        <translation>%L1 Einträge gefunden.</translation>
    </message>
    <message>
        <source>Entry %1 is no longer on file.</source>
        <translation>Eintrag %1 ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>Entries may have changed since this search</source>
        <translation>Seit dieser Suche können sich Einträge geändert haben</translation>
    </message>
    <message>
        <source>1 entry changed since this search</source>
        <translation>1 Eintrag seit dieser Suche geändert</translation>
    </message>
    <message>
        <source>%L1 entries changed since this search</source>
        <translation>%L1 Einträge seit dieser Suche geändert</translation>
    </message>
    <message>
        <source>refresh</source>
        <translation>aktualisieren</translation>
    </message>
    <message>
        <source>The search index could not be built further: %1. </source>
        <translation>Der Suchindex konnte nicht weiter aufgebaut werden: %1. </translation>
    </message>
    <message>
        <source>The search index could not be built: %1. Nothing can be found yet.</source>
        <translation>Der Suchindex konnte nicht aufgebaut werden: %1. Noch kann nichts gefunden werden.</translation>
    </message>
</context>
<context>
    <name>notivar::browse::ViewTivetWindow</name>
    <message>
        <source>Entry %1</source>
        <translation>Eintrag %1</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>at this station</source>
        <translation>an dieser Station</translation>
    </message>
    <message>
        <source>by another station</source>
        <translation>von einer anderen Station</translation>
    </message>
    <message>
        <source>Deleted %1</source>
        <translation>Gelöscht %1</translation>
    </message>
    <message>
        <source>Changed %1 at %2</source>
        <translation>Geändert %1 um %2</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Deleted by another station</source>
        <translation>Von einer anderen Station gelöscht</translation>
    </message>
    <message>
        <source>Changed by another station</source>
        <translation>Von einer anderen Station geändert</translation>
    </message>
</context>
<context>
    <name>notivar::edit::TivetForm</name>
    <message>
        <source>MS Word Spell Check</source>
        <translation>MS Word Rechtschreibprüfung</translation>
    </message>
    <message>
        <source>Spell Check Complete</source>
        <translation>Rechtschreibprüfung abgeschlossen</translation>
    </message>
</context>
<context>
    <name>notivar::frame::MainFrame</name>
    <message>
        <source>The list of entries is closed.
Open it again with Window ▸ Entries, or press Ctrl+L.</source>
        <translation>Die Liste der Einträge ist geschlossen.
Öffnen Sie sie wieder mit Fenster ▸ Einträge oder mit Strg+L.</translation>
    </message>
</context>
<context>
    <name>notivar::frame::StoreStatus</name>
    <message>
        <source>1 entry</source>
        <translation>1 Eintrag</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source> at station %1</source>
        <translation> an Station %1</translation>
    </message>
    <message>
        <source>last saved %1</source>
        <translation>zuletzt gespeichert %1</translation>
    </message>
</context>
<context>
    <name>notivar::help::HelpWindow</name>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>In&amp;halt</translation>
    </message>
    <message>
        <source>&amp;Type the first few letters of the word you&apos;re looking for:</source>
        <translation>&amp;Geben Sie die ersten Buchstaben des gesuchten Wortes ein:</translation>
    </message>
    <message>
        <source>C&amp;ontents</source>
        <translation>I&amp;nhalt</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>&amp;Index</translation>
    </message>
</context>
<context>
    <name>notivar::spell::SpellCheckDialog</name>
    <message>
        <source>Spelling and Grammar: %1</source>
        <translation>Rechtschreibung und Grammatik: %1</translation>
    </message>
    <message>
        <source>Suggestio&amp;ns:</source>
        <translation>&amp;Vorschläge:</translation>
    </message>
    <message>
        <source>Change &amp;to:</source>
        <translation>Ändern &amp;in:</translation>
    </message>
    <message>
        <source>&amp;Ignore Once</source>
        <translation>&amp;Einmal ignorieren</translation>
    </message>
    <message>
        <source>I&amp;gnore All</source>
        <translation>&amp;Alle ignorieren</translation>
    </message>
    <message>
        <source>&amp;Add to Dictionary</source>
        <translation>Zum &amp;Wörterbuch hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>Ä&amp;ndern</translation>
    </message>
    <message>
        <source>Change A&amp;ll</source>
        <translation>Alle än&amp;dern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ignore &amp;Rule</source>
        <translation>&amp;Regel ignorieren</translation>
    </message>
    <message>
        <source>(no suggestions)</source>
        <translation>(keine Vorschläge)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be added to the personal word list.</source>
        <translation>„%1“ konnte nicht in die persönliche Wortliste aufgenommen werden.</translation>
    </message>
    <message>
        <source>&amp;Dictionary:</source>
        <translation>Wörter&amp;buch:</translation>
    </message>
</context>
</TS>

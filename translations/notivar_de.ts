<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Admin</name>
    <message>
        <source>Usage: %1 [--data-dir DIR] COMMAND [OPTIONS] [ARGUMENTS]

Works on the record files Notivar.TPS and UpDate.TPS of the current folder,
or of DIR, under the owner password of the program&apos;s setting
(the file named by NOTIVAR_OWNER_PASSWORD_FILE, else
~/.config/notivar/owner-password).

Commands:
</source>
        <translation>Aufruf: %1 [--data-dir ORDNER] BEFEHL [OPTIONEN] [ARGUMENTE]

Arbeitet mit den Datensatzdateien Notivar.TPS und UpDate.TPS des aktuellen
Ordners oder des ORDNERs, unter dem Eigentümerpasswort aus der Einstellung
des Programms (der Datei, die NOTIVAR_OWNER_PASSWORD_FILE nennt, sonst
~/.config/notivar/owner-password).

Befehle:
</translation>
    </message>
    <message>
        <source>
Options:
  --data-dir DIR  the folder of the record files (default: the current one)
  --server CONNECTION
                  the store on a PostgreSQL server instead (a libpq connection
                  string or URI, as NOTIVAR_SERVER; the password from ~/.pgpass)
  --help          this text; after a command, that command&apos;s
  --version       the version

Exit status: 0 done, 1 failed or damage found, 2 wrong usage.
</source>
        <translation>
Optionen:
  --data-dir ORDNER
                  der Ordner der Datensatzdateien (Vorgabe: der aktuelle)
  --server VERBINDUNG
                  stattdessen der Datenbestand auf einem PostgreSQL-Server (eine
                  libpq-Verbindungszeichenkette oder URI, wie NOTIVAR_SERVER;
                  das Passwort aus ~/.pgpass)
  --help          dieser Text; nach einem Befehl der Text des Befehls
  --version       die Version

Exit-Status: 0 erledigt, 1 fehlgeschlagen oder Schaden gefunden,
2 falsch aufgerufen.
</translation>
    </message>
    <message>
        <source>Usage: %1 [--data-dir DIR] %2

%3
</source>
        <translation>Aufruf: %1 [--data-dir ORDNER] %2

%3
</translation>
    </message>
    <message>
        <source>
Options:
</source>
        <translation>
Optionen:
</translation>
    </message>
    <message>
        <source>Try &apos;%1&apos; for more information.
</source>
        <translation>Mehr mit &apos;%1&apos;.
</translation>
    </message>
    <message>
        <source>--data-dir needs a folder</source>
        <translation>--data-dir braucht einen Ordner</translation>
    </message>
    <message>
        <source>--server needs a connection string</source>
        <translation>--server braucht eine Verbindungszeichenkette</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>--server and --data-dir exclude each other</source>
        <translation>--server und --data-dir schließen einander aus</translation>
    </message>
    <message>
        <source>%1 needs %2</source>
        <translation>%1 braucht %2</translation>
    </message>
    <message>
        <source>too many arguments for %1</source>
        <translation>zu viele Argumente für %1</translation>
    </message>
    <message>
        <source>the data folder %1 is not a folder</source>
        <translation>der Datenordner %1 ist kein Ordner</translation>
    </message>
    <message>
        <source>the data folder %1 does not exist</source>
        <translation>den Datenordner %1 gibt es nicht</translation>
    </message>
</context>
<context>
    <name>AdminBackup</name>
    <message>
        <source>%1 held an unfinished backup: it was started over</source>
        <translation>%1 enthielt eine unfertige Sicherung: sie wurde neu begonnen</translation>
    </message>
    <message>
        <source>%1: not present, nothing to copy</source>
        <translation>%1: nicht vorhanden, nichts zu kopieren</translation>
    </message>
    <message>
        <source>%1: copied to %2 (%3 pages%4)</source>
        <translation>%1: nach %2 kopiert (%3 Seiten%4)</translation>
    </message>
    <message>
        <source>, started over %1 times as stations wrote</source>
        <translation>, %1-mal neu begonnen, weil Stationen schrieben</translation>
    </message>
    <message>
        <source>%1 was not copied: %2</source>
        <translation>%1 wurde nicht kopiert: %2</translation>
    </message>
    <message>
        <source>no record files in %1</source>
        <translation>keine Datensatzdateien in %1</translation>
    </message>
</context>
<context>
    <name>AdminCheck</name>
    <message>
        <source>… (%1 in all)</source>
        <translation>… (%1 insgesamt)</translation>
    </message>
    <message>
        <source>%1: not present</source>
        <translation>%1: nicht vorhanden</translation>
    </message>
    <message>
        <source>%1: DAMAGED (%2)</source>
        <translation>%1: BESCHÄDIGT (%2)</translation>
    </message>
    <message>
        <source>  Take a backup, then run: notivar-admin rebuild --file %1</source>
        <translation>  Legen Sie eine Sicherung an und rufen Sie dann auf: notivar-admin rebuild --file %1</translation>
    </message>
    <message>
        <source>: not under this owner password, or not a record file</source>
        <translation>: nicht unter diesem Eigentümerpasswort oder keine Datensatzdatei</translation>
    </message>
    <message>
        <source>: another station kept it locked</source>
        <translation>: eine andere Station hielt sie gesperrt</translation>
    </message>
    <message>
        <source>%1: CANNOT BE READ (%2)</source>
        <translation>%1: NICHT LESBAR (%2)</translation>
    </message>
    <message>
        <source>sound</source>
        <translation>intakt</translation>
    </message>
    <message>
        <source>DAMAGED</source>
        <translation>BESCHÄDIGT</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (nur lesbar)</translation>
    </message>
    <message>
        <source>  (only the first findings are listed)</source>
        <translation>  (nur die ersten Befunde sind aufgeführt)</translation>
    </message>
    <message>
        <source>  tables: %1</source>
        <translation>  Tabellen: %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>  recorded %1: %2</source>
        <translation>  vermerkt %1: %2</translation>
    </message>
    <message>
        <source>not recorded; this version writes %1</source>
        <translation>nicht vermerkt; diese Version schreibt %1</translation>
    </message>
    <message>
        <source>this version writes %1</source>
        <translation>diese Version schreibt %1</translation>
    </message>
    <message>
        <source>current</source>
        <translation>aktuell</translation>
    </message>
    <message>
        <source>  %1 version: %2 (%3)</source>
        <translation>  Version von %1: %2 (%3)</translation>
    </message>
    <message>
        <source>  keys: as this version defines them</source>
        <translation>  Schlüssel: wie diese Version sie festlegt</translation>
    </message>
    <message>
        <source>  keys of %1: %2; the program rebuilds them when it next opens the table</source>
        <translation>  Schlüssel von %1: %2; das Programm baut sie neu auf, wenn es die Tabelle das nächste Mal öffnet</translation>
    </message>
    <message>
        <source>  %1: blank entries under held numbers %2 (held by a station adding them now, or left by one that ended without saving)</source>
        <translation>  %1: leere Einträge unter vorgehaltenen Nummern %2 (von einer Station vorgehalten, die sie gerade hinzufügt, oder von einer zurückgelassen, die ohne Speichern endete)</translation>
    </message>
    <message>
        <source>  search index: not checked (%1)</source>
        <translation>  Suchindex: nicht geprüft (%1)</translation>
    </message>
    <message>
        <source>  search index: DAMAGED: some of its tables or triggers are missing or changed (the next search makes it afresh)</source>
        <translation>  Suchindex: BESCHÄDIGT: einige seiner Tabellen oder Trigger fehlen oder sind verändert (die nächste Suche legt ihn neu an)</translation>
    </message>
    <message>
        <source>  search index: not built (the program builds it at the first search)</source>
        <translation>  Suchindex: nicht aufgebaut (das Programm baut ihn bei der ersten Suche auf)</translation>
    </message>
    <message>
        <source>  search index: built up to entry %1 of %2 (a build is under way or was interrupted; the next search goes on with it)</source>
        <translation>  Suchindex: aufgebaut bis Eintrag %1 von %2 (ein Aufbau läuft oder wurde unterbrochen; die nächste Suche setzt ihn fort)</translation>
    </message>
    <message>
        <source>  search index: matches the entries</source>
        <translation>  Suchindex: stimmt mit den Einträgen überein</translation>
    </message>
    <message>
        <source>  search index: DAMAGED: %1</source>
        <translation>  Suchindex: BESCHÄDIGT: %1</translation>
    </message>
    <message>
        <source>  Run: notivar-admin rebuild --file Notivar</source>
        <translation>  Rufen Sie auf: notivar-admin rebuild --file Notivar</translation>
    </message>
    <message>
        <source>left over: %1 (%2 bytes): %3</source>
        <translation>übrig geblieben: %1 (%2 Byte): %3</translation>
    </message>
    <message>
        <source>no record files in %1</source>
        <translation>keine Datensatzdateien in %1</translation>
    </message>
</context>
<context>
    <name>AdminCommands</name>
    <message>
        <source>Check both files: damage, recorded versions, keys, held numbers.</source>
        <translation>Beide Dateien prüfen: Schäden, vermerkte Versionen, Schlüssel, vorgehaltene Nummern.</translation>
    </message>
    <message>
        <source>Rebuild the keys of both files, or of one.</source>
        <translation>Die Schlüssel beider Dateien oder einer neu aufbauen.</translation>
    </message>
    <message>
        <source>Change the owner password of both files: both change or neither.</source>
        <translation>Das Eigentümerpasswort beider Dateien ändern: beide ändern sich oder keine.</translation>
    </message>
    <message>
        <source>DEST_DIR</source>
        <translation>ZIELORDNER</translation>
    </message>
    <message>
        <source>Copy both files, enciphered, into DEST_DIR while stations go on working.</source>
        <translation>Beide Dateien verschlüsselt in den ZIELORDNER kopieren, während die Stationen weiterarbeiten.</translation>
    </message>
    <message>
        <source>QUERY</source>
        <translation>SUCHE</translation>
    </message>
    <message>
        <source>Print the entries a search finds, best first: number, score, title.</source>
        <translation>Die Einträge ausgeben, die eine Suche findet, die besten zuerst: Nummer, Wertung, Titel.</translation>
    </message>
    <message>
        <source>Write every entry, or a search&apos;s results, as CSV, JSON, Markdown or HTML.</source>
        <translation>Jeden Eintrag oder die Ergebnisse einer Suche als CSV, JSON, Markdown oder HTML schreiben.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>Add the entries of a CSV or JSON file, all or none, each with its journal record.</source>
        <translation>Die Einträge einer CSV- oder JSON-Datei hinzufügen, alle oder keinen, jeden mit seinem Journalsatz.</translation>
    </message>
    <message>
        <source>[NUMBER]</source>
        <translation>[NUMMER]</translation>
    </message>
    <message>
        <source>Print an entry&apos;s saved versions, oldest first, or the deleted entries (--deleted).</source>
        <translation>Die gespeicherten Versionen eines Eintrags ausgeben, die älteste zuerst, oder die gelöschten Einträge (--deleted).</translation>
    </message>
    <message>
        <source>Thin the journal (--before DATE or --keep N), keeping every entry&apos;s last version.</source>
        <translation>Das Journal ausdünnen (--before DATUM oder --keep N) und dabei die letzte Version jedes Eintrags behalten.</translation>
    </message>
    <message>
        <source>Before the first data file: set the owner password, typed twice, or go on without.</source>
        <translation>Vor der ersten Datendatei: das Eigentümerpasswort setzen, zweimal eingegeben, oder ohne weitermachen.</translation>
    </message>
</context>
<context>
    <name>AdminExport</name>
    <message>
        <source>csv (the default), json, md or html</source>
        <translation>csv (die Vorgabe), json, md oder html</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>the file to write (default: standard output)</source>
        <translation>die zu schreibende Datei (Vorgabe: die Standardausgabe)</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>only the entries a search for Q finds, best first</source>
        <translation>nur die Einträge, die eine Suche nach Q findet, die besten zuerst</translation>
    </message>
    <message>
        <source>number (the default), os, category or title; the latter three leave out entries whose key fields are all blank, as the browse does</source>
        <translation>number (die Vorgabe), os, category oder title; die letzten drei lassen Einträge aus, deren Schlüsselfelder alle leer sind, wie die Liste es tut</translation>
    </message>
    <message>
        <source>ORDER</source>
        <translation>REIHENFOLGE</translation>
    </message>
    <message>
        <source>unknown format %1 (csv, json, md or html)</source>
        <translation>unbekanntes Format %1 (csv, json, md oder html)</translation>
    </message>
    <message>
        <source>unknown order %1 (number, os, category or title)</source>
        <translation>unbekannte Reihenfolge %1 (number, os, category oder title)</translation>
    </message>
    <message>
        <source>no record files in %1</source>
        <translation>keine Datensatzdateien in %1</translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>export failed after %1 entries: %2</source>
        <translation>der Export ist nach %1 Einträgen fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>%1 entries written to %2</source>
        <translation>%1 Einträge nach %2 geschrieben</translation>
    </message>
    <message>
        <source>the journal&apos;s records (every saved copy, with its entry, kind, time and author) instead of the entries, as JSON; import --journal reads them back</source>
        <translation>die Datensätze des Journals (jede gespeicherte Kopie, mit Eintrag, Art, Zeit und Verfasser) statt der Einträge, als JSON; import --journal liest sie wieder ein</translation>
    </message>
    <message>
        <source>--journal takes no --%1</source>
        <translation>--journal nimmt kein --%1</translation>
    </message>
    <message>
        <source>--journal is written as json only</source>
        <translation>--journal wird nur als json geschrieben</translation>
    </message>
    <message>
        <source>export failed after %1 journal records: %2</source>
        <translation>der Export ist nach %1 Journalsätzen fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>%1 journal records written to %2</source>
        <translation>%1 Journalsätze nach %2 geschrieben</translation>
    </message>
</context>
<context>
    <name>AdminHistory</name>
    <message>
        <source>no journal (UpDate.TPS) in %1</source>
        <translation>kein Journal (UpDate.TPS) in %1</translation>
    </message>
    <message>
        <source>the deleted entries, each with its last version</source>
        <translation>die gelöschten Einträge, jeder mit seiner letzten Version</translation>
    </message>
    <message>
        <source>print a JSON array of {journal, entry, time, author, kind, title}</source>
        <translation>ein JSON-Array aus {journal, entry, time, author, kind, title} ausgeben</translation>
    </message>
    <message>
        <source>give an entry NUMBER or --deleted</source>
        <translation>geben Sie eine Eintrags-NUMMER oder --deleted an</translation>
    </message>
    <message>
        <source>%1 is not an entry number</source>
        <translation>%1 ist keine Eintragsnummer</translation>
    </message>
    <message>
        <source>the journal could not be read: %1</source>
        <translation>das Journal konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>no journal record holds entry %1</source>
        <translation>kein Journalsatz enthält den Eintrag %1</translation>
    </message>
    <message>
        <source>remove the versions saved before DATE (YYYY-MM-DD, UTC)</source>
        <translation>die vor dem DATUM gespeicherten Versionen entfernen (JJJJ-MM-TT, UTC)</translation>
    </message>
    <message>
        <source>DATE</source>
        <translation>DATUM</translation>
    </message>
    <message>
        <source>keep the newest N versions of every entry (N &gt;= 1)</source>
        <translation>die neuesten N Versionen jedes Eintrags behalten (N &gt;= 1)</translation>
    </message>
    <message>
        <source>give --before DATE or --keep N</source>
        <translation>geben Sie --before DATUM oder --keep N an</translation>
    </message>
    <message>
        <source>--before takes a date as YYYY-MM-DD, not %1</source>
        <translation>--before nimmt ein Datum als JJJJ-MM-TT, nicht %1</translation>
    </message>
    <message>
        <source>--keep takes a number of versions, not %1</source>
        <translation>--keep nimmt eine Anzahl Versionen, nicht %1</translation>
    </message>
    <message>
        <source>--keep 0 would remove every entry&apos;s last version: the journal keeps at least one (--keep 1)</source>
        <translation>--keep 0 entfernte die letzte Version jedes Eintrags: das Journal behält mindestens eine (--keep 1)</translation>
    </message>
    <message>
        <source>nothing was removed: %1</source>
        <translation>nichts wurde entfernt: %1</translation>
    </message>
    <message>
        <source>removed %1 journal records of %2 entries</source>
        <translation>%1 Journalsätze von %2 Einträgen entfernt</translation>
    </message>
    <message>
        <source>kept %1 last versions saved before %2: an entry&apos;s last version is never removed</source>
        <translation>%1 letzte Versionen behalten, die vor %2 gespeichert wurden: die letzte Version eines Eintrags wird nie entfernt</translation>
    </message>
</context>
<context>
    <name>AdminImport</name>
    <message>
        <source>read and check the whole file, report what would be added and every problem, write nothing</source>
        <translation>die ganze Datei lesen und prüfen, melden, was hinzugefügt würde, und jedes Problem, nichts schreiben</translation>
    </message>
    <message>
        <source>import the good entries of a file that has refused ones</source>
        <translation>die guten Einträge einer Datei mit abgelehnten importieren</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1: keine solche Datei</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the import holds the write lock of Notivar.TPS and UpDate.TPS until it ends; other stations wait for it</source>
        <translation>der Import hält die Schreibsperre von Notivar.TPS und UpDate.TPS, bis er endet; andere Stationen warten darauf</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>import failed, nothing was added: %1</source>
        <translation>der Import ist fehlgeschlagen, nichts wurde hinzugefügt: %1</translation>
    </message>
    <message>
        <source>, numbers kept from the file</source>
        <translation>, Nummern aus der Datei übernommen</translation>
    </message>
    <message>
        <source>, numbered from %1</source>
        <translation>, nummeriert ab %1</translation>
    </message>
    <message>
        <source>%1%2, %3, %4, %5 of %6 refused</source>
        <translation>%1%2, %3, %4, %5 von %6 abgelehnt</translation>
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
    <message>
        <source>row</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>takes %1</source>
        <translation>übernimmt %1</translation>
    </message>
    <message>
        <source>would add %1</source>
        <translation>würde hinzufügen: %1</translation>
    </message>
    <message>
        <source>nothing was added (%1)</source>
        <translation>nichts wurde hinzugefügt (%1)</translation>
    </message>
    <message>
        <source>added %1</source>
        <translation>hinzugefügt: %1</translation>
    </message>
    <message>
        <source>FILE holds journal records (export --journal): append them to the journal, each with its entry, kind, time and author; all or none</source>
        <translation>DATEI enthält Journal-Datensätze (export --journal): sie an das Journal anhängen, jeden mit Eintrag, Art, Zeit und Verfasser; alle oder keinen</translation>
    </message>
    <message>
        <source>--journal takes no --skip-refused: a journal is imported whole</source>
        <translation>--journal nimmt kein --skip-refused: ein Journal wird ganz importiert</translation>
    </message>
    <message>
        <source>journal record</source>
        <translation>Journalsatz</translation>
    </message>
    <message>
        <source>journal records</source>
        <translation>Journalsätze</translation>
    </message>
    <message>
        <source>nothing was added: %1 in the file</source>
        <translation>nichts wurde hinzugefügt: %1 in der Datei</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>problems</source>
        <translation>Probleme</translation>
    </message>
    <message>
        <source>added no journal records</source>
        <translation>keine Journalsätze hinzugefügt</translation>
    </message>
    <message>
        <source>added %1, numbered from %2</source>
        <translation>%1 hinzugefügt, nummeriert ab %2</translation>
    </message>
</context>
<context>
    <name>AdminInit</name>
    <message>
        <source>go on without an owner password: the data files are not enciphered</source>
        <translation>ohne Eigentümerpasswort weitermachen: die Datendateien werden nicht verschlüsselt</translation>
    </message>
    <message>
        <source>%1; init is for record files</source>
        <translation>%1; init ist für Datensatzdateien</translation>
    </message>
    <message>
        <source>The owner-password setting exists (%1); nothing to do.</source>
        <translation>Die Einstellung des Eigentümerpassworts gibt es schon (%1); nichts zu tun.</translation>
    </message>
    <message>
        <source>%1 already holds data files, made without an owner password; init sets one only before the first is made. To encipher them, use: notivar-admin rekey --new-password-file F</source>
        <translation>%1 enthält schon Datendateien, ohne Eigentümerpasswort angelegt; init setzt eines nur, bevor die erste angelegt ist. Um sie zu verschlüsseln, verwenden Sie: notivar-admin rekey --new-password-file F</translation>
    </message>
    <message>
        <source>The data files in %1 will not be enciphered; the choice is kept in %2.</source>
        <translation>Die Datendateien in %1 werden nicht verschlüsselt; die Wahl ist in %2 festgehalten.</translation>
    </message>
    <message>
        <source>Notivar keeps its entries in two data files, Notivar.TPS and UpDate.TPS,
in %1. They can be enciphered under an owner password, so that
nobody can read them without it. The password is kept in %2,
readable by you only, and is not shown again; every copy of Notivar that
works on these files needs the same password. To go on without one, run
notivar-admin init --without.

</source>
        <translation>Notivar hält seine Einträge in zwei Datendateien, Notivar.TPS und UpDate.TPS,
in %1. Sie können unter einem Eigentümerpasswort verschlüsselt werden, sodass
niemand sie ohne es lesen kann. Das Passwort wird in %2 gehalten,
nur für Sie lesbar, und nicht wieder angezeigt; jede Kopie von Notivar, die
mit diesen Dateien arbeitet, braucht dasselbe Passwort. Um ohne eines
weiterzumachen, rufen Sie notivar-admin init --without auf.

</translation>
    </message>
    <message>
        <source>Owner password: </source>
        <translation>Eigentümerpasswort: </translation>
    </message>
    <message>
        <source>Type it again: </source>
        <translation>Noch einmal eingeben: </translation>
    </message>
    <message>
        <source>The owner password is set in %1; the data files in %2 will be enciphered under it.</source>
        <translation>Das Eigentümerpasswort ist in %1 gesetzt; die Datendateien in %2 werden darunter verschlüsselt.</translation>
    </message>
    <message>
        <source>no owner password was set</source>
        <translation>es wurde kein Eigentümerpasswort gesetzt</translation>
    </message>
</context>
<context>
    <name>AdminProgress</name>
    <message>
        <source>%1 %2%</source>
        <translation>%1 %2 %</translation>
    </message>
    <message>
        <source>%1 %2 s</source>
        <translation>%1 %2 s</translation>
    </message>
</context>
<context>
    <name>AdminRebuild</name>
    <message>
        <source>only this file: Notivar or UpDate</source>
        <translation>nur diese Datei: Notivar oder UpDate</translation>
    </message>
    <message>
        <source>--file takes Notivar or UpDate, not %1</source>
        <translation>--file nimmt Notivar oder UpDate, nicht %1</translation>
    </message>
    <message>
        <source>%1: not present, nothing to rebuild</source>
        <translation>%1: nicht vorhanden, nichts neu aufzubauen</translation>
    </message>
    <message>
        <source>Rebuilding %1</source>
        <translation>Neuaufbau von %1</translation>
    </message>
    <message>
        <source>%1: search index rebuilt</source>
        <translation>%1: Suchindex neu aufgebaut</translation>
    </message>
    <message>
        <source>%1: the search index was not rebuilt: %2</source>
        <translation>%1: der Suchindex wurde nicht neu aufgebaut: %2</translation>
    </message>
    <message>
        <source>%1: rebuilt in place (%2 records)</source>
        <translation>%1: an Ort und Stelle neu aufgebaut (%2 Datensätze)</translation>
    </message>
    <message>
        <source>%1: %2 records on pages too damaged to read were left out; the damaged original is kept as %3</source>
        <translation>%1: %2 Datensätze auf zu stark beschädigten Seiten wurden ausgelassen; das beschädigte Original ist als %3 aufbewahrt</translation>
    </message>
    <message>
        <source>%1 was not rebuilt: %2</source>
        <translation>%1 wurde nicht neu aufgebaut: %2</translation>
    </message>
    <message>
        <source>no record files to rebuild in %1</source>
        <translation>keine Datensatzdateien zum Neuaufbau in %1</translation>
    </message>
</context>
<context>
    <name>AdminRekey</name>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>the file whose first line is the new password (readable by its owner only)</source>
        <translation>die Datei, deren erste Zeile das neue Passwort ist (nur für ihren Eigentümer lesbar)</translation>
    </message>
    <message>
        <source>rekey needs --new-password-file F</source>
        <translation>rekey braucht --new-password-file F</translation>
    </message>
    <message>
        <source>%1: already under the new password (an earlier rekey stopped)</source>
        <translation>%1: schon unter dem neuen Passwort (ein früheres rekey brach ab)</translation>
    </message>
    <message>
        <source>%1: now under the new password</source>
        <translation>%1: jetzt unter dem neuen Passwort</translation>
    </message>
    <message>
        <source>1 blank entry held by a station adding it was given back: that station cannot save it any more</source>
        <translation>1 leerer Eintrag, den eine Station beim Hinzufügen vorhielt, wurde zurückgegeben: diese Station kann ihn nicht mehr speichern</translation>
    </message>
    <message>
        <source>%1 blank entries held by stations adding them were given back: those stations cannot save them any more</source>
        <translation>%1 leere Einträge, die Stationen beim Hinzufügen vorhielten, wurden zurückgegeben: diese Stationen können sie nicht mehr speichern</translation>
    </message>
    <message>
        <source>Put the new password into the owner-password setting (%1) before any station starts again; stations still running must be restarted.</source>
        <translation>Tragen Sie das neue Passwort in die Einstellung des Eigentümerpassworts (%1) ein, bevor eine Station wieder startet; noch laufende Stationen müssen neu gestartet werden.</translation>
    </message>
    <message>
        <source>: a station is using it; stop the stations and try again</source>
        <translation>: eine Station verwendet sie; beenden Sie die Stationen und versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>: not under the owner password of the setting</source>
        <translation>: nicht unter dem Eigentümerpasswort der Einstellung</translation>
    </message>
    <message>
        <source>no record files in %1</source>
        <translation>keine Datensatzdateien in %1</translation>
    </message>
    <message>
        <source>the password of %1 was not changed: %2</source>
        <translation>das Passwort von %1 wurde nicht geändert: %2</translation>
    </message>
    <message>
        <source>the files are under different passwords now (%1 under the new one). To finish, run, with the old password still in the setting:</source>
        <translation>die Dateien sind jetzt unter verschiedenen Passwörtern (%1 unter dem neuen). Zum Abschließen rufen Sie, mit dem alten Passwort noch in der Einstellung, auf:</translation>
    </message>
    <message>
        <source>%1 went back to the old password: both files are under the old password, as before</source>
        <translation>%1 ist zum alten Passwort zurückgekehrt: beide Dateien sind wie zuvor unter dem alten Passwort</translation>
    </message>
    <message>
        <source>nothing was changed</source>
        <translation>nichts wurde geändert</translation>
    </message>
</context>
<context>
    <name>AdminSearch</name>
    <message>
        <source>at most N results (default 20; 0 for all)</source>
        <translation>höchstens N Ergebnisse (Vorgabe 20; 0 für alle)</translation>
    </message>
    <message>
        <source>print a JSON array of {number, score, title}</source>
        <translation>ein JSON-Array aus {number, score, title} ausgeben</translation>
    </message>
    <message>
        <source>--limit takes a number of results, not %1</source>
        <translation>--limit nimmt eine Anzahl Ergebnisse, nicht %1</translation>
    </message>
    <message>
        <source>the search is empty</source>
        <translation>die Suche ist leer</translation>
    </message>
    <message>
        <source>no record files in %1</source>
        <translation>keine Datensatzdateien in %1</translation>
    </message>
    <message>
        <source>this store has no search index</source>
        <translation>dieser Datenbestand hat keinen Suchindex</translation>
    </message>
    <message>
        <source>Indexing the entries for search</source>
        <translation>Indizieren der Einträge für die Suche</translation>
    </message>
    <message>
        <source>the file is read-only and has no search index yet, so it cannot be searched: ask someone who may write to the files to open the program once, or run notivar-admin rebuild where they can be written</source>
        <translation>die Datei ist nur lesbar und hat noch keinen Suchindex, daher kann sie nicht durchsucht werden: bitten Sie jemanden, der die Dateien schreiben darf, das Programm einmal zu öffnen, oder rufen Sie notivar-admin rebuild auf, wo sie geschrieben werden können</translation>
    </message>
    <message>
        <source>the file is read-only and its search index is not complete: some entries may be missing from the results</source>
        <translation>die Datei ist nur lesbar und ihr Suchindex ist nicht vollständig: einige Einträge können in den Ergebnissen fehlen</translation>
    </message>
    <message>
        <source>the search index could not be built: %1</source>
        <translation>der Suchindex konnte nicht aufgebaut werden: %1</translation>
    </message>
    <message>
        <source>the search failed: %1</source>
        <translation>die Suche ist fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>Administration</name>
    <message>
        <source>Checking %1</source>
        <translation>Prüfung von %1</translation>
    </message>
    <message>
        <source>Stations wrote too often for a consistent copy; try again when they are quieter</source>
        <translation>Stationen schrieben zu oft für eine stimmige Kopie; versuchen Sie es erneut, wenn sie ruhiger sind</translation>
    </message>
    <message>
        <source>Copying %1</source>
        <translation>Kopieren von %1</translation>
    </message>
    <message>
        <source>Checking the copy of %1</source>
        <translation>Prüfung der Kopie von %1</translation>
    </message>
    <message>
        <source>The copy failed its check: %1</source>
        <translation>Die Kopie hat ihre Prüfung nicht bestanden: %1</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>A backup of %1 from %2 into this folder began at %3 and did not finish: the files here are not a whole set.
Run the same backup again; it starts the set over.</source>
        <translation>Eine Sicherung von %1 aus %2 in diesen Ordner begann um %3 und wurde nicht beendet: die Dateien hier sind kein vollständiger Satz.
Rufen Sie dieselbe Sicherung erneut auf; sie beginnt den Satz neu.</translation>
    </message>
    <message>
        <source>A backup into this folder did not finish: the files here are not a whole set.
Run the same backup again; it starts the set over.</source>
        <translation>Eine Sicherung in diesen Ordner wurde nicht beendet: die Dateien hier sind kein vollständiger Satz.
Rufen Sie dieselbe Sicherung erneut auf; sie beginnt den Satz neu.</translation>
    </message>
    <message>
        <source>The copy would replace the file itself</source>
        <translation>Die Kopie würde die Datei selbst ersetzen</translation>
    </message>
    <message>
        <source>%1 is there already</source>
        <translation>%1 ist schon vorhanden</translation>
    </message>
    <message>
        <source>The folder %1 could not be made</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>The backup record %1 could not be written</source>
        <translation>Der Sicherungsvermerk %1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 could not be renamed to %2</source>
        <translation>%1 konnte nicht in %2 umbenannt werden</translation>
    </message>
    <message>
        <source>the unfinished copy of a rebuild of %1 that was cut short; the next rebuild removes it</source>
        <translation>die unfertige Kopie eines abgebrochenen Neuaufbaus von %1; der nächste Neuaufbau entfernt sie</translation>
    </message>
    <message>
        <source>a copy of %1 as it was before a rebuild that was cut short (the file itself is whole); the next rebuild removes it</source>
        <translation>eine Kopie von %1 aus der Zeit vor einem abgebrochenen Neuaufbau (die Datei selbst ist vollständig); der nächste Neuaufbau entfernt sie</translation>
    </message>
    <message>
        <source>a copy of %1 that a rebuild kept: the original of a rebuild that left out records it could not read, or of one an older version did not finish; remove it once it is no longer needed</source>
        <translation>eine Kopie von %1, die ein Neuaufbau aufbewahrt hat: das Original eines Neuaufbaus, der unlesbare Datensätze ausließ, oder eines, den eine ältere Version nicht beendete; entfernen Sie sie, sobald sie nicht mehr gebraucht wird</translation>
    </message>
    <message>
        <source>part of a copy of %1 that a backup did not finish</source>
        <translation>Teil einer Kopie von %1, die eine Sicherung nicht beendet hat</translation>
    </message>
    <message>
        <source>The file opens under neither password</source>
        <translation>Die Datei öffnet sich unter keinem der beiden Passwörter</translation>
    </message>
    <message>
        <source>A change of the owner password of %1 began at %2 and did not finish, so the files may be under different passwords.
To finish it, run, with the old password still in the owner-password setting:
  %3</source>
        <translation>Eine Änderung des Eigentümerpassworts von %1 begann um %2 und wurde nicht beendet, daher können die Dateien unter verschiedenen Passwörtern stehen.
Um sie zu beenden, rufen Sie auf, mit dem alten Passwort noch in der Einstellung des Eigentümerpassworts:
  %3</translation>
    </message>
    <message>
        <source>A change of the owner password did not finish, so the files may be under different passwords.
To finish it, run the same rekey again, with the old password still in the owner-password setting.</source>
        <translation>Eine Änderung des Eigentümerpassworts wurde nicht beendet, daher können die Dateien unter verschiedenen Passwörtern stehen.
Um sie zu beenden, rufen Sie dasselbe rekey erneut auf, mit dem alten Passwort noch in der Einstellung des Eigentümerpassworts.</translation>
    </message>
    <message>
        <source>The files are not enciphered (the owner password is blank); a password is changed, not added</source>
        <translation>Die Dateien sind nicht verschlüsselt (das Eigentümerpasswort ist leer); ein Passwort wird geändert, nicht hinzugefügt</translation>
    </message>
    <message>
        <source>A blank password would leave the files unenciphered</source>
        <translation>Ein leeres Passwort ließe die Dateien unverschlüsselt</translation>
    </message>
    <message>
        <source>The new password is the owner password already</source>
        <translation>Das neue Passwort ist bereits das Eigentümerpasswort</translation>
    </message>
    <message>
        <source>The recovery record %1 could not be written</source>
        <translation>Der Wiederherstellungsvermerk %1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Changing the password of %1</source>
        <translation>Änderung des Passworts von %1</translation>
    </message>
</context>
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
    <name>CsvReader</name>
    <message>
        <source>line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>a quoted field is not closed before the end</source>
        <translation>ein Feld in Anführungszeichen ist vor dem Ende nicht geschlossen</translation>
    </message>
    <message>
        <source>a quote inside a field that is not quoted</source>
        <translation>ein Anführungszeichen in einem Feld ohne Anführungszeichen</translation>
    </message>
    <message>
        <source>text after the closing quote of a field</source>
        <translation>Text nach dem schließenden Anführungszeichen eines Feldes</translation>
    </message>
    <message>
        <source>header: %1</source>
        <translation>Kopfzeile: %1</translation>
    </message>
    <message>
        <source>unknown column &quot;%1&quot;</source>
        <translation>unbekannte Spalte &quot;%1&quot;</translation>
    </message>
    <message>
        <source>column &quot;%1&quot; is named twice</source>
        <translation>Spalte &quot;%1&quot; ist zweimal genannt</translation>
    </message>
    <message>
        <source>malformed row: %1</source>
        <translation>fehlerhafte Zeile: %1</translation>
    </message>
    <message>
        <source>malformed row: %1 fields where the header names %2</source>
        <translation>fehlerhafte Zeile: %1 Felder, wo die Kopfzeile %2 nennt</translation>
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
    <name>ExportFile</name>
    <message>
        <source>standard output</source>
        <translation>Standardausgabe</translation>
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
    <name>ImportRow</name>
    <message>
        <source>not a number</source>
        <translation>keine Zahl</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a whole number</source>
        <translation>&quot;%1&quot; ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>%1 is out of range (%2 to %3)</source>
        <translation>%1 liegt außerhalb des Bereichs (%2 bis %3)</translation>
    </message>
    <message>
        <source>not a text</source>
        <translation>kein Text</translation>
    </message>
    <message>
        <source>the text is not UTF-8</source>
        <translation>der Text ist kein UTF-8</translation>
    </message>
    <message>
        <source>the text holds a NUL character</source>
        <translation>der Text enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>%1 bytes, longer than the field&apos;s %2</source>
        <translation>%1 Bytes, länger als die %2 des Feldes</translation>
    </message>
    <message>
        <source>not a date</source>
        <translation>kein Datum</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date (YYYY-MM-DD)</source>
        <translation>&quot;%1&quot; ist kein Datum (JJJJ-MM-TT)</translation>
    </message>
    <message>
        <source>day %1 is not the date&apos;s day number %2</source>
        <translation>Tag %1 ist nicht die Tagesnummer %2 des Datums</translation>
    </message>
</context>
<context>
    <name>Importer</name>
    <message>
        <source>category &quot;%1&quot; as &quot;%2&quot; (%3)</source>
        <translation>Kategorie &quot;%1&quot; als &quot;%2&quot; (%3)</translation>
    </message>
    <message>
        <source>category &quot;%1&quot; as the new &quot;%2&quot; (%3)</source>
        <translation>Kategorie &quot;%1&quot; als die neue &quot;%2&quot; (%3)</translation>
    </message>
    <message>
        <source>operating system &quot;%1&quot; as &quot;%2&quot; (%3)</source>
        <translation>Betriebssystem &quot;%1&quot; als &quot;%2&quot; (%3)</translation>
    </message>
    <message>
        <source>operating system &quot;%1&quot; as the new &quot;%2&quot; (%3)</source>
        <translation>Betriebssystem &quot;%1&quot; als das neue &quot;%2&quot; (%3)</translation>
    </message>
</context>
<context>
    <name>InputBuffer</name>
    <message>
        <source>the file is not UTF-8</source>
        <translation>die Datei ist kein UTF-8</translation>
    </message>
    <message>
        <source>the file is UTF-16 and must be UTF-8</source>
        <translation>die Datei ist UTF-16 und muss UTF-8 sein</translation>
    </message>
    <message>
        <source>longer than %1 bytes, more than any field holds; the file is read no further</source>
        <translation>länger als %1 Bytes, mehr als jedes Feld fasst; die Datei wird nicht weiter gelesen</translation>
    </message>
</context>
<context>
    <name>JournalFile</name>
    <message>
        <source>not a journal record (%1 at column %2)</source>
        <translation>kein Journaldatensatz (%1 in Spalte %2)</translation>
    </message>
    <message>
        <source>not a journal record (one object a line)</source>
        <translation>kein Journaldatensatz (ein Objekt je Zeile)</translation>
    </message>
    <message>
        <source>%1 is not a whole number</source>
        <translation>%1 ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>unknown field %1</source>
        <translation>unbekanntes Feld %1</translation>
    </message>
    <message>
        <source>%1 is not a text</source>
        <translation>%1 ist kein Text</translation>
    </message>
    <message>
        <source>%1 is longer than its %2 bytes</source>
        <translation>%1 ist länger als seine %2 Bytes</translation>
    </message>
    <message>
        <source>%1 %2 is out of range</source>
        <translation>%1 %2 liegt außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>kind %1 is not added, changed or deleted</source>
        <translation>kind %1 ist nicht added, changed oder deleted</translation>
    </message>
    <message>
        <source>saved %1 is not a time (2026-12-21T14:46:38.800Z)</source>
        <translation>saved %1 ist keine Zeit (2026-12-21T14:46:38.800Z)</translation>
    </message>
    <message>
        <source>date %1 is not a date</source>
        <translation>date %1 ist kein Datum</translation>
    </message>
    <message>
        <source>date %1 is not day %2</source>
        <translation>date %1 ist nicht day %2</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>a record outside the array</source>
        <translation>ein Datensatz außerhalb des Arrays</translation>
    </message>
    <message>
        <source>not a journal file: no array of records (export --journal)</source>
        <translation>keine Journaldatei: kein Array von Datensätzen (export --journal)</translation>
    </message>
    <message>
        <source>%1 holds a NUL character</source>
        <translation>%1 enthält ein NUL-Zeichen</translation>
    </message>
</context>
<context>
    <name>JournalHistory</name>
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
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>added</source>
        <translation>hinzugefügt</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>gelöscht</translation>
    </message>
</context>
<context>
    <name>JsonReader</name>
    <message>
        <source>line %1, column %2 (%3)</source>
        <translation>Zeile %1, Spalte %2 (%3)</translation>
    </message>
    <message>
        <source>a string is not closed before the end</source>
        <translation>eine Zeichenkette ist vor dem Ende nicht geschlossen</translation>
    </message>
    <message>
        <source>a control character inside a string</source>
        <translation>ein Steuerzeichen in einer Zeichenkette</translation>
    </message>
    <message>
        <source>a \u escape without four hex digits</source>
        <translation>ein \u-Escape ohne vier Hexadezimalziffern</translation>
    </message>
    <message>
        <source>half of a surrogate pair</source>
        <translation>die Hälfte eines Surrogatpaars</translation>
    </message>
    <message>
        <source>an unknown escape in a string</source>
        <translation>ein unbekanntes Escape in einer Zeichenkette</translation>
    </message>
    <message>
        <source>a malformed number</source>
        <translation>eine fehlerhafte Zahl</translation>
    </message>
    <message>
        <source>an unexpected character</source>
        <translation>ein unerwartetes Zeichen</translation>
    </message>
    <message>
        <source>values nested too deeply</source>
        <translation>Werte zu tief verschachtelt</translation>
    </message>
    <message>
        <source>a value is missing before the end</source>
        <translation>vor dem Ende fehlt ein Wert</translation>
    </message>
    <message>
        <source>a member name is missing</source>
        <translation>ein Elementname fehlt</translation>
    </message>
    <message>
        <source>a colon is missing after a member name</source>
        <translation>nach einem Elementnamen fehlt ein Doppelpunkt</translation>
    </message>
    <message>
        <source>a comma or closing bracket is missing</source>
        <translation>ein Komma oder eine schließende eckige Klammer fehlt</translation>
    </message>
    <message>
        <source>unknown field</source>
        <translation>unbekanntes Feld</translation>
    </message>
    <message>
        <source>the field is given twice</source>
        <translation>das Feld ist zweimal angegeben</translation>
    </message>
    <message>
        <source>a comma or closing brace is missing</source>
        <translation>ein Komma oder eine schließende geschweifte Klammer fehlt</translation>
    </message>
    <message>
        <source>%1 more unknown or repeated fields</source>
        <translation>%1 weitere unbekannte oder wiederholte Felder</translation>
    </message>
    <message>
        <source>the file is not a JSON array</source>
        <translation>die Datei ist kein JSON-Array</translation>
    </message>
    <message>
        <source>text after the array</source>
        <translation>Text nach dem Array</translation>
    </message>
    <message>
        <source>not an object</source>
        <translation>kein Objekt</translation>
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
        <translation>Einstellungen:</translation>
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
        <translation>&amp;Wiederholen:</translation>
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
        <translation>Abgewiesene Zeilen über&amp;springen, Rest importieren</translation>
    </message>
    <message>
        <source>Nothing is written until you press Import. The import is all or nothing, and other stations wait until it ends.</source>
        <translation>Erst Importieren schreibt. Der Import gilt ganz oder gar nicht; andere Stationen warten, bis er endet.</translation>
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
        <translation>&amp;Suche:</translation>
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
        <translation>Name:</translation>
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
        <translation>&amp;Datum:</translation>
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
    <message>
        <source>Entry</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>&amp;Journal</source>
        <translation>&amp;Journal</translation>
    </message>
    <message>
        <source>Show every saved copy of the entries, read-only</source>
        <translation>Jede gespeicherte Fassung der Einträge zeigen, nur zum Lesen</translation>
    </message>
</context>
<context>
    <name>LockWaits</name>
    <message>
        <source>the import</source>
        <translation>den Import</translation>
    </message>
    <message>
        <source>the refold</source>
        <translation>die Neufaltung der Schlüssel</translation>
    </message>
    <message>
        <source>the rebuild</source>
        <translation>den Neuaufbau</translation>
    </message>
    <message>
        <source>the %1</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source> at station %1</source>
        <translation> an Station %1</translation>
    </message>
    <message>
        <source>Waiting for %1%2…</source>
        <translation>Warten auf %1%2…</translation>
    </message>
    <message>
        <source>Waiting for %1%2 (%3 %)…</source>
        <translation>Warten auf %1%2 (%3 %)…</translation>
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
    <name>OrderedEntries</name>
    <message>
        <source>this build has no search</source>
        <translation>diese Ausgabe des Programms hat keine Suche</translation>
    </message>
</context>
<context>
    <name>PostgresBackend</name>
    <message>
        <source>the store is on a server, where the owner password enciphers nothing</source>
        <translation>der Datenbestand liegt auf einem Server, wo das Eigentümerpasswort nichts verschlüsselt</translation>
    </message>
    <message>
        <source>%1 works on record files, and NOTIVAR_SERVER puts the store on a server; use the server&apos;s own tools there</source>
        <translation>%1 arbeitet mit Datensatzdateien, und NOTIVAR_SERVER legt den Datenbestand auf einen Server; verwenden Sie dort die Werkzeuge des Servers</translation>
    </message>
</context>
<context>
    <name>PostgresEngine</name>
    <message>
        <source>no connection</source>
        <translation>keine Verbindung</translation>
    </message>
    <message>
        <source>The connection to the server was lost: %1</source>
        <translation>Die Verbindung zum Server ist abgebrochen: %1</translation>
    </message>
    <message>
        <source>The server refuses to create schema %1 or its tables for this role (%2)</source>
        <translation>Der Server verweigert dieser Rolle, das Schema %1 oder seine Tabellen anzulegen (%2)</translation>
    </message>
    <message>
        <source>The transaction was rolled back</source>
        <translation>Die Transaktion wurde zurückgerollt</translation>
    </message>
</context>
<context>
    <name>PrintPreview</name>
    <message>
        <source>First Page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Last Page</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>Fit Page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>von %1</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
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
    <name>SearchEntries</name>
    <message>
        <source>the search is empty</source>
        <translation>die Suche ist leer</translation>
    </message>
    <message>
        <source>the entries could not be opened</source>
        <translation>die Einträge konnten nicht geöffnet werden</translation>
    </message>
    <message>
        <source>this store has no search index</source>
        <translation>dieser Datenbestand hat keinen Suchindex</translation>
    </message>
</context>
<context>
    <name>SearchMaintenance</name>
    <message>
        <source>Indexing the entries for search</source>
        <translation>Die Einträge werden für die Suche indiziert</translation>
    </message>
</context>
<context>
    <name>SearchQuery</name>
    <message>
        <source>Type a word to search for: the search holds no letters or digits.</source>
        <translation>Geben Sie ein Wort ein, nach dem gesucht werden soll: die Suche enthält keine Buchstaben oder Ziffern.</translation>
    </message>
    <message>
        <source>Say what to look for: a search of only excluded words (-word) finds nothing.</source>
        <translation>Sagen Sie, wonach gesucht werden soll: eine Suche nur aus ausgeschlossenen Wörtern (-wort) findet nichts.</translation>
    </message>
    <message>
        <source>OR needs a word on each side.</source>
        <translation>OR braucht auf jeder Seite ein Wort.</translation>
    </message>
    <message>
        <source>An excluded word (-word) cannot be one side of an OR.</source>
        <translation>Ein ausgeschlossenes Wort (-wort) kann keine Seite eines OR sein.</translation>
    </message>
    <message>
        <source>title:, category: and os: need a word or &quot;phrase&quot; right after the colon.</source>
        <translation>title:, category: und os: brauchen ein Wort oder eine &quot;Wortgruppe&quot; direkt nach dem Doppelpunkt.</translation>
    </message>
    <message>
        <source>A word ending in * needs at least %1 letters before the *.</source>
        <translation>Ein Wort, das auf * endet, braucht mindestens %1 Buchstaben vor dem *.</translation>
    </message>
    <message>
        <source>The search is too long: use at most %1 words.</source>
        <translation>Die Suche ist zu lang: verwenden Sie höchstens %1 Wörter.</translation>
    </message>
    <message>
        <source>The closing quote is missing: the phrase runs to the end.</source>
        <translation>Das schließende Anführungszeichen fehlt: die Wortgruppe reicht bis zum Ende.</translation>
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
    <name>ServerSetting</name>
    <message>
        <source>out of memory reading the connection string</source>
        <translation>kein Speicher mehr beim Lesen der Verbindungsangabe</translation>
    </message>
    <message>
        <source>%1 must not hold a password; put it in ~/.pgpass or a service file.</source>
        <translation>%1 darf kein Passwort enthalten; legen Sie es in ~/.pgpass oder eine Dienstdatei.</translation>
    </message>
    <message>
        <source>PostgreSQL server %1, schema %2</source>
        <translation>PostgreSQL-Server %1, Schema %2</translation>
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
    <name>SqlCipherSearch</name>
    <message>
        <source>%1 entries in the search index are gone from the file</source>
        <translation>Einträge im Suchindex, die in der Datei fehlen: %1</translation>
    </message>
    <message>
        <source>%1 entries are missing from the search index</source>
        <translation>Einträge, die im Suchindex fehlen: %1</translation>
    </message>
    <message>
        <source>the words in the search index do not match the entries</source>
        <translation>die Wörter im Suchindex stimmen nicht mit den Einträgen überein</translation>
    </message>
</context>
<context>
    <name>StderrPresenter</name>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>StoreErrors</name>
    <message>
        <source>File Not Found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Access Denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>database is locked</source>
        <translation>Datenbank ist gesperrt</translation>
    </message>
    <message>
        <source>File Not Open</source>
        <translation>Datei nicht geöffnet</translation>
    </message>
    <message>
        <source>Record Not Available</source>
        <translation>Datensatz nicht verfügbar</translation>
    </message>
    <message>
        <source>Record Not Found</source>
        <translation>Datensatz nicht gefunden</translation>
    </message>
    <message>
        <source>Record Changed By Another Station</source>
        <translation>Datensatz von einer anderen Station geändert</translation>
    </message>
    <message>
        <source>No Record Number Left</source>
        <translation>Keine Datensatznummer mehr frei</translation>
    </message>
    <message>
        <source>Invalid Key Name</source>
        <translation>Ungültiger Schlüsselname</translation>
    </message>
    <message>
        <source>No Order Set</source>
        <translation>Keine Reihenfolge gesetzt</translation>
    </message>
    <message>
        <source>No cipher engine</source>
        <translation>Keine Verschlüsselung vorhanden</translation>
    </message>
    <message>
        <source>Key %1 is missing or changed</source>
        <translation>Schlüssel %1 fehlt oder ist verändert</translation>
    </message>
    <message>
        <source>Keys were folded by another version</source>
        <translation>Die Schlüssel wurden von einer anderen Version gefaltet</translation>
    </message>
    <message>
        <source>The file is damaged or cut short: %1</source>
        <translation>Die Datei ist beschädigt oder abgeschnitten: %1</translation>
    </message>
    <message>
        <source>The rebuilt copy could not be written into the file</source>
        <translation>Die neu aufgebaute Kopie konnte nicht in die Datei geschrieben werden</translation>
    </message>
    <message>
        <source>The owner password of the files has changed: the program must be restarted</source>
        <translation>Das Eigentümerpasswort der Dateien hat sich geändert: das Programm muss neu gestartet werden</translation>
    </message>
    <message>
        <source>Keys Sorted By A Later Collation</source>
        <translation>Schlüssel nach einer neueren Sortierfolge sortiert</translation>
    </message>
    <message>
        <source>The files are sorted by different collations</source>
        <translation>Die Dateien sind nach verschiedenen Sortierfolgen sortiert</translation>
    </message>
    <message>
        <source>File Rebuild Not Available</source>
        <translation>Neuaufbau der Datei nicht verfügbar</translation>
    </message>
    <message>
        <source>This store has no search index</source>
        <translation>Dieser Datenbestand hat keinen Suchindex</translation>
    </message>
    <message>
        <source>The search index is not there</source>
        <translation>Der Suchindex ist nicht vorhanden</translation>
    </message>
    <message>
        <source>The file changed while it was imported</source>
        <translation>Die Datei hat sich während des Imports geändert</translation>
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
    <name>notivar::browse::JournalWindow</name>
    <message>
        <source>Category Name</source>
        <translation>Kategoriename</translation>
    </message>
    <message>
        <source>OS Name</source>
        <translation>BS-Name</translation>
    </message>
    <message>
        <source>Category Number</source>
        <translation>Kategorienummer</translation>
    </message>
    <message>
        <source>OS Number</source>
        <translation>BS-Nummer</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Reihenfolge</translation>
    </message>
    <message>
        <source>Journal records</source>
        <translation>Journaleinträge</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>The journal holds no records.</source>
        <translation>Das Journal enthält keine Einträge.</translation>
    </message>
    <message>
        <source>Journal record %1</source>
        <translation>Journaleintrag %1</translation>
    </message>
    <message>
        <source>Journal record %1, &quot;%2&quot;: saved before the journal recorded the entry, time and author</source>
        <translation>Journaleintrag %1, „%2“: gespeichert, bevor das Journal Eintrag, Zeit und Verfasser festhielt</translation>
    </message>
    <message>
        <source>Journal record %1: entry %2</source>
        <translation>Journaleintrag %1: Eintrag %2</translation>
    </message>
    <message>
        <source>, %1</source>
        <translation>, %1</translation>
    </message>
    <message>
        <source> %1</source>
        <translation> %1</translation>
    </message>
    <message>
        <source> by %1</source>
        <translation> von %1</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Journal record %1, &quot;%2&quot;, was saved before the journal recorded the entry it came from: it belongs to no entry&apos;s history.</source>
        <translation>Journaleintrag %1, „%2“, wurde gespeichert, bevor das Journal den Eintrag festhielt, von dem er stammt: er gehört zu keinem Verlauf eines Eintrags.</translation>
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
        <source>(looking for suggestions…)</source>
        <translation>(Vorschläge werden gesucht …)</translation>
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

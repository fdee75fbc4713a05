<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BatchCore</name>
    <message>
        <source>Saving tags...</source>
        <translation>Tags werden gespeichert...</translation>
    </message>
    <message>
        <source>It is not known what the file holds now.</source>
        <translation>Es ist nicht bekannt, was die Datei jetzt enthält.</translation>
    </message>
    <message>
        <source>It is another name of &quot;%1&quot;, which this batch did not write: %2</source>
        <translation>Sie ist ein anderer Name von &quot;%1&quot;, die dieser Lauf nicht geschrieben hat: %2</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Quillmark</source>
        <translation>Über Quillmark</translation>
    </message>
    <message>
        <source>Bluefern&apos;s Quillmark ver.</source>
        <extracomment>The version number follows directly.</extracomment>
        <translation>Quillmark von Bluefern, Version </translation>
    </message>
    <message>
        <source>Copyright © 2026 Bluefern</source>
        <translation>Copyright © 2026 Bluefern</translation>
    </message>
    <message>
        <source>Using Reelcap Module ver.</source>
        <extracomment>The tag component&apos;s version number follows directly.</extracomment>
        <translation>Mit Reelcap-Modul, Version </translation>
    </message>
</context>
<context>
    <name>CEditTagsDlg</name>
    <message>
        <source>The tags of this file were not written:
</source>
        <translation>Die Tags dieser Datei wurden nicht geschrieben:
</translation>
    </message>
    <message numerus="yes">
        <source>The tags of these %n files were not written:
</source>
        <translation>
            <numerusform>Die Tags von %n Datei wurden nicht geschrieben:
</numerusform>
            <numerusform>Die Tags dieser %n Dateien wurden nicht geschrieben:
</numerusform>
        </translation>
    </message>
    <message>
        <source>

The other files were written.</source>
        <translation>

Die übrigen Dateien wurden geschrieben.</translation>
    </message>
    <message>
        <source>Quillmark - Edit Tags</source>
        <translation>Quillmark - Tags bearbeiten</translation>
    </message>
    <message>
        <source> Change Case </source>
        <translation> Groß-/Kleinschreibung </translation>
    </message>
    <message>
        <source> Search &amp;&amp; Replace</source>
        <translation> Suchen &amp;&amp; Ersetzen</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <extracomment>Case change: each item shows the change in its own letters.</extracomment>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>All lowercase</source>
        <translation>alles klein</translation>
    </message>
    <message>
        <source>All UPPERCASE</source>
        <translation>ALLES GROSS</translation>
    </message>
    <message>
        <source>First letter uppercase</source>
        <translation>Erster Buchstabe groß</translation>
    </message>
    <message>
        <source>First Of Each Word Uppercase</source>
        <translation>Jeder Wortanfang Groß</translation>
    </message>
    <message>
        <source>From: </source>
        <extracomment>Counter: its first value.</extracomment>
        <translation>Start: </translation>
    </message>
    <message>
        <source>Step: </source>
        <extracomment>Counter: added for each further file.</extracomment>
        <translation>Schritt: </translation>
    </message>
    <message>
        <source>Digits: </source>
        <extracomment>Counter: the least number of digits.</extracomment>
        <translation>Stellen: </translation>
    </message>
    <message>
        <source>Search:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Replace:</source>
        <translation>Ersetzen:</translation>
    </message>
    <message>
        <source>Start!</source>
        <extracomment>The button that writes the tags; the message after a failed write names it.</extracomment>
        <translation>Start!</translation>
    </message>
    <message>
        <source>

Correct the cause and press &quot;Start!&quot; again to write only these files, or close the window.</source>
        <extracomment>&quot;Start!&quot; is the caption of the button that writes the tags: use its translation.</extracomment>
        <translation>

Beheben Sie die Ursache und klicken Sie erneut auf „Start!“, um nur diese Dateien zu schreiben, oder schließen Sie das Fenster.</translation>
    </message>
    <message>
        <source>%1 of 1 file changes, %2 with cleared values</source>
        <extracomment>Added to the window title: how many of the files a save changes, and how many of those lose a value.</extracomment>
        <translation>%1 von 1 Datei geändert, %2 mit Löschungen</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files change, %2 with cleared values</source>
        <translation>
            <numerusform>%1 von %n Datei geändert, %2 mit Löschungen</numerusform>
            <numerusform>%1 von %n Dateien geändert, %2 mit Löschungen</numerusform>
        </translation>
    </message>
    <message>
        <source>This save cannot be undone: %1. Save anyway?</source>
        <translation>Dieses Speichern kann nicht rückgängig gemacht werden: %1. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>The save was stopped.</source>
        <translation>Das Speichern wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Files written: %1</source>
        <translation>Geschriebene Dateien: %1</translation>
    </message>
    <message>
        <source>Files that already held their values: %1</source>
        <translation>Dateien, die ihre Werte schon hatten: %1</translation>
    </message>
    <message>
        <source>Files not reached: %1</source>
        <translation>Nicht erreichte Dateien: %1</translation>
    </message>
    <message>
        <source>

Press &quot;Start!&quot; again to write the files not yet written, or close the window.</source>
        <extracomment>&quot;Start!&quot; is the caption of the button that writes the tags: use its translation.</extracomment>
        <translation>

Klicken Sie erneut auf „Start!“, um die noch nicht geschriebenen Dateien zu schreiben, oder schließen Sie das Fenster.</translation>
    </message>
    <message>
        <source>Saving tags… %1 of %2</source>
        <extracomment>The first line of the save&apos;s progress window: the file being written, of how many.</extracomment>
        <translation>Tags werden gespeichert… %1 von %2</translation>
    </message>
</context>
<context>
    <name>CMyCommandLineInfo</name>
    <message>
        <source>Cannot find file %1</source>
        <translation>Datei %1 nicht gefunden</translation>
    </message>
    <message>
        <source>Cannot open list of files %1</source>
        <translation>Dateiliste %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Usage: %1 [Filelist] [Filename1.avi] [Filename1.avi]...
where :
	[Filename] is name of AVI files;
	[Filelist] is text list of AVI files.

If parameter not present, the GUI for file selection opens</source>
        <extracomment>%1 is the program&apos;s command (quillmark); the texts in brackets name what is given in its place.</extracomment>
        <translation>Aufruf: %1 [Dateiliste] [Dateiname1.avi] [Dateiname2.avi]...
Dabei ist:
	[Dateiname] der Name einer AVI-Datei;
	[Dateiliste] eine Textdatei, die AVI-Dateien aufzählt.

Ohne Parameter öffnet sich das Fenster zur Dateiauswahl.</translation>
    </message>
    <message>
        <source>%1 is not an AVI video</source>
        <extracomment>A file given to open holds sound or other RIFF data, not a video or a list of files.</extracomment>
        <translation>%1 ist kein AVI-Video</translation>
    </message>
</context>
<context>
    <name>COtherTagsDlg</name>
    <message>
        <source>Quillmark - Other Tags</source>
        <translation>Quillmark - Weitere Tags</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Ite&amp;ms of the selected files:</source>
        <translation>Elemente der ausgewählten &amp;Dateien:</translation>
    </message>
    <message>
        <source>An item&apos;s name, or its four-character id (ICRD).</source>
        <translation>Der Name eines Elements oder seine vierstellige Kennung (ICRD).</translation>
    </message>
    <message>
        <source>{N} the old value, {F} the file name, {C} the counter; empty removes the item.</source>
        <translation>{N} der alte Wert, {F} der Dateiname, {C} der Zähler; leer entfernt das Element.</translation>
    </message>
    <message>
        <source>&amp;Item:</source>
        <translation>&amp;Element:</translation>
    </message>
    <message>
        <source>&amp;Template:</source>
        <translation>V&amp;orlage:</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Old Value</source>
        <translation>Alter Wert</translation>
    </message>
    <message>
        <source>New Value</source>
        <translation>Neuer Wert</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>&amp;Vorschau:</translation>
    </message>
    <message>
        <source>&amp;Start!</source>
        <extracomment>The button that writes the item; the message after a failed write names it.</extracomment>
        <translation>&amp;Start!</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>&quot;Start!&quot; changes 1 file.</source>
        <extracomment>&quot;Start!&quot; is the caption of the button that writes the item: use its translation.</extracomment>
        <translation>„Start!“ ändert 1 Datei.</translation>
    </message>
    <message numerus="yes">
        <source>&quot;Start!&quot; changes %Ln files.</source>
        <translation>
            <numerusform>„Start!“ ändert %Ln Datei.</numerusform>
            <numerusform>„Start!“ ändert %Ln Dateien.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 file loses the item.</source>
        <translation>1 Datei verliert das Element.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files lose the item.</source>
        <translation>
            <numerusform>%Ln Datei verliert das Element.</numerusform>
            <numerusform>%Ln Dateien verlieren das Element.</numerusform>
        </translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keiner)</translation>
    </message>
    <message>
        <source>Not written: %1</source>
        <translation>Nicht geschrieben: %1</translation>
    </message>
    <message>
        <source>Written</source>
        <translation>Geschrieben</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>(removed)</source>
        <translation>(entfernt)</translation>
    </message>
    <message>
        <source>Every file already holds this value; nothing was written.</source>
        <translation>Jede Datei enthält diesen Wert bereits; es wurde nichts geschrieben.</translation>
    </message>
</context>
<context>
    <name>CProgressWnd</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CQuillmarkDlg</name>
    <message>
        <source>Path :</source>
        <translation>Pfad:</translation>
    </message>
    <message>
        <source> Tag Fields </source>
        <translation> Tag-Felder </translation>
    </message>
    <message>
        <source>Edit Tag(s)</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;About Quillmark...</source>
        <translation>Ü&amp;ber Quillmark...</translation>
    </message>
    <message>
        <source>File name</source>
        <extracomment>Column headings of the file list: the file&apos;s name and its size.</extracomment>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>The tags of &quot;%1&quot; cannot be read:
%2</source>
        <translation>Die Tags von „%1“ können nicht gelesen werden:
%2</translation>
    </message>
    <message>
        <source>&amp;Export Tags…</source>
        <translation>Tags &amp;exportieren…</translation>
    </message>
    <message>
        <source>Undo Last Save</source>
        <translation>Letztes Speichern rückgängig</translation>
    </message>
    <message>
        <source>The tags of this file cannot be read:
%1</source>
        <translation>Die Tags dieser Datei können nicht gelesen werden:
%1</translation>
    </message>
    <message>
        <source>The tags of these files cannot be read:</source>
        <translation>Die Tags dieser Dateien können nicht gelesen werden:</translation>
    </message>
    <message numerus="yes">
        <source> Tag Fields: incomplete, %1 of %n files read </source>
        <extracomment>The read of the selected files&apos; tags was cancelled: the fields merge only some.</extracomment>
        <translation>
            <numerusform> Tag-Felder: unvollständig, %1 von %n Datei gelesen </numerusform>
            <numerusform> Tag-Felder: unvollständig, %1 von %n Dateien gelesen </numerusform>
        </translation>
    </message>
    <message>
        <source>Reading was cancelled: this merges only the files read before, not the whole selection.</source>
        <translation>Das Lesen wurde abgebrochen: Dies führt nur die bis dahin gelesenen Dateien zusammen, nicht die ganze Auswahl.</translation>
    </message>
    <message>
        <source>(different)</source>
        <extracomment>Shown in grey in a tag field of the main window when the selected files differ in that tag.</extracomment>
        <translation>(unterschiedlich)</translation>
    </message>
    <message>
        <source>Clear Undo History…</source>
        <translation>Rückgängig-Verlauf löschen…</translation>
    </message>
    <message>
        <source>The undo history is empty.</source>
        <translation>Der Rückgängig-Verlauf ist leer.</translation>
    </message>
    <message>
        <source>Its journals keep the old tags of the files each save changed; once they are deleted, no save can be undone.</source>
        <translation>Seine Journale bewahren die alten Tags der Dateien, die jedes Speichern geändert hat; sind sie gelöscht, lässt sich kein Speichern mehr rückgängig machen.</translation>
    </message>
    <message>
        <source>Batch %1: a save still at work holds its journal.</source>
        <translation>Lauf %1: ein noch laufendes Speichern hält sein Journal.</translation>
    </message>
    <message>
        <source>Some journals were left:</source>
        <translation>Einige Journale blieben erhalten:</translation>
    </message>
    <message>
        <source>&amp;Other Tags…</source>
        <translation>&amp;Weitere Tags…</translation>
    </message>
    <message>
        <source>Tags from File &amp;Name…</source>
        <translation>Tags aus &amp;Dateinamen…</translation>
    </message>
    <message>
        <source>&amp;Rename Files…</source>
        <translation>Dateien &amp;umbenennen…</translation>
    </message>
</context>
<context>
    <name>CRenameFilesDlg</name>
    <message>
        <source>Quillmark - Rename Files</source>
        <translation>Quillmark - Dateien umbenennen</translation>
    </message>
    <message>
        <source>The new name without its extension, which each file keeps.</source>
        <translation>Der neue Name ohne Endung; jede Datei behält ihre Endung.</translation>
    </message>
    <message>
        <source>&amp;Template:</source>
        <translation>V&amp;orlage:</translation>
    </message>
    <message>
        <source>Counter:</source>
        <translation>Zähler:</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>&amp;Vorschau:</translation>
    </message>
    <message>
        <source>&amp;Start!</source>
        <extracomment>The button that renames the files; the messages after it name it.</extracomment>
        <translation>&amp;Start!</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <extracomment>Counter: its first value.</extracomment>
        <translation>Be&amp;ginn:</translation>
    </message>
    <message>
        <source>St&amp;ep:</source>
        <extracomment>Counter: added for each further file.</extracomment>
        <translation>Sch&amp;ritt:</translation>
    </message>
    <message>
        <source>&amp;Digits:</source>
        <extracomment>Counter: the least number of digits.</extracomment>
        <translation>Ste&amp;llen:</translation>
    </message>
    <message>
        <source>Insert To&amp;ken</source>
        <translation>&amp;Token einfügen</translation>
    </message>
    <message>
        <source>{F} File name</source>
        <translation>{F} Dateiname</translation>
    </message>
    <message>
        <source>{F#-#} Part of the file name…</source>
        <translation>{F#-#} Teil des Dateinamens…</translation>
    </message>
    <message>
        <source>{C} Counter</source>
        <translation>{C} Zähler</translation>
    </message>
    <message>
        <source>Not renamed: %1</source>
        <translation>Nicht umbenannt: %1</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>&quot;Start!&quot; renames 1 file.</source>
        <extracomment>&quot;Start!&quot; is the caption of the button that renames the files: use its translation.</extracomment>
        <translation>„Start!“ benennt 1 Datei um.</translation>
    </message>
    <message>
        <source>&quot;Start!&quot; renames %1 files.</source>
        <translation>„Start!“ benennt %1 Dateien um.</translation>
    </message>
    <message>
        <source>1 file keeps its name: see why below.</source>
        <translation>1 Datei behält ihren Namen: warum, steht unten.</translation>
    </message>
    <message>
        <source>%1 files keep their names: see why below.</source>
        <translation>%1 Dateien behalten ihre Namen: warum, steht unten.</translation>
    </message>
    <message>
        <source>Every file already has this name; nothing was renamed.</source>
        <translation>Jede Datei hat schon diesen Namen; nichts wurde umbenannt.</translation>
    </message>
    <message>
        <source>Renaming… %1 of %2</source>
        <translation>Wird umbenannt… %1 von %2</translation>
    </message>
    <message>
        <source>This renaming cannot be undone: %1. Rename anyway?</source>
        <translation>Dieses Umbenennen kann nicht rückgängig gemacht werden: %1. Trotzdem umbenennen?</translation>
    </message>
</context>
<context>
    <name>CSelectRange</name>
    <message>
        <source>Range characters from title</source>
        <translation>Zeichenbereich aus dem Titel</translation>
    </message>
    <message>
        <source>Please select the range of characters for insert</source>
        <translation>Bitte wählen Sie die einzufügenden Zeichen aus</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CTagsFromNameDlg</name>
    <message>
        <source>Quillmark - Tags from File Name</source>
        <translation>Quillmark - Tags aus Dateinamen</translation>
    </message>
    <message>
        <source>The whole file name without its extension: {Title}, {Author}, {Copyright}, {Comment}, {Category} and {Genre} take the text between the literal text around them, {*} text that is not kept. Other fields keep their values.</source>
        <translation>Der ganze Dateiname ohne Endung: {Title}, {Author}, {Copyright}, {Comment}, {Category} und {Genre} nehmen den Text zwischen dem festen Text um sie herum auf, {*} Text, der nicht behalten wird. Andere Felder behalten ihre Werte.</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Muster:</translation>
    </message>
    <message>
        <source>P&amp;review:</source>
        <translation>&amp;Vorschau:</translation>
    </message>
    <message>
        <source>&amp;Start!</source>
        <extracomment>The button that writes the tags; the message after a failed write names it.</extracomment>
        <translation>&amp;Start!</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Its tags were not read.</source>
        <translation>Ihre Tags wurden nicht gelesen.</translation>
    </message>
    <message>
        <source>&quot;Start!&quot; changes 1 file.</source>
        <extracomment>&quot;Start!&quot; is the caption of the button that writes the tags: use its translation.</extracomment>
        <translation>„Start!“ ändert 1 Datei.</translation>
    </message>
    <message numerus="yes">
        <source>&quot;Start!&quot; changes %Ln files.</source>
        <translation>
            <numerusform>„Start!“ ändert %Ln Datei.</numerusform>
            <numerusform>„Start!“ ändert %Ln Dateien.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 file is left alone.</source>
        <translation>1 Datei bleibt unberührt.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are left alone.</source>
        <translation>
            <numerusform>%Ln Datei bleibt unberührt.</numerusform>
            <numerusform>%Ln Dateien bleiben unberührt.</numerusform>
        </translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Not written: %1</source>
        <translation>Nicht geschrieben: %1</translation>
    </message>
    <message>
        <source>Written</source>
        <translation>Geschrieben</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>No file that matches the pattern would change; nothing was written.</source>
        <translation>Keine Datei, die zum Muster passt, würde sich ändern; es wurde nichts geschrieben.</translation>
    </message>
</context>
<context>
    <name>ClearingQuestion</name>
    <message numerus="yes">
        <source>%1 from %Ln</source>
        <extracomment>Each further field in the question before a save that removes values, after &quot;Author is removed from 2,000 files&quot;: %1 the field&apos;s name, %Ln the number of files that lose its value.</extracomment>
        <translation>
            <numerusform>%1 aus %Ln</numerusform>
            <numerusform>%1 aus %Ln</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is removed from 1 file</source>
        <extracomment>The first field named in the question before a save that removes values: %1 is the field&apos;s name.</extracomment>
        <translation>%1 wird aus 1 Datei entfernt</translation>
    </message>
    <message numerus="yes">
        <source>%1 is removed from %Ln files</source>
        <extracomment>The first field named in the question before a save that removes values: %1 is the field&apos;s name, %Ln the number of files that lose its value.</extracomment>
        <translation>
            <numerusform>%1 wird aus %Ln Datei entfernt</numerusform>
            <numerusform>%1 wird aus %Ln Dateien entfernt</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>Joins the fields of a list but the last: &quot;Author is removed from 2 files, Comment from 2&quot;.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>Joins the last field of a list to the others.</extracomment>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1. Save anyway?</source>
        <extracomment>%1 names the fields a save removes from files and in how many: &quot;Author is removed from 2,000 files and Comment from 2,000&quot;.</extracomment>
        <translation>%1. Trotzdem speichern?</translation>
    </message>
</context>
<context>
    <name>CliCommands</name>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 written</source>
        <extracomment>%1 is &quot;1 file&quot; or &quot;2 files&quot;; the counts of the other parts follow in the same line.</extracomment>
        <translation>%1 geschrieben</translation>
    </message>
    <message>
        <source>, %1 unchanged</source>
        <translation>, %1 unverändert</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>, %1 not written: stopped by %2</source>
        <extracomment>%2 is the signal&apos;s name, such as SIGINT.</extracomment>
        <translation>, %1 nicht geschrieben: abgebrochen durch %2</translation>
    </message>
    <message>
        <source>Dry run: %1 previewed, nothing written.
</source>
        <translation>Probelauf: %1 in der Vorschau, nichts geschrieben.
</translation>
    </message>
    <message>
        <source>Nothing was written: the batch could not be undone, as %1. --no-undo writes without a journal.</source>
        <extracomment>%1 says why, such as &quot;its journal cannot be written (No space left on device)&quot;.</extracomment>
        <translation>Nichts wurde geschrieben: der Lauf könnte nicht rückgängig gemacht werden, denn %1. --no-undo schreibt ohne Journal.</translation>
    </message>
    <message>
        <source>, %1 not reached</source>
        <extracomment>Files of a batch that stopped early (its journal could not be written) before their turn.</extracomment>
        <translation>, %1 nicht erreicht</translation>
    </message>
    <message>
        <source>The batch stopped before this file; it was not changed.</source>
        <translation>Der Lauf endete vor dieser Datei; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>%1 renamed</source>
        <extracomment>%1 is &quot;1 file&quot; or &quot;2 files&quot;; the counts of the other parts follow in the same line.</extracomment>
        <translation>%1 umbenannt</translation>
    </message>
    <message>
        <source>, %1 not renamed: stopped by %2</source>
        <extracomment>%2 is the signal&apos;s name, such as SIGINT.</extracomment>
        <translation>, %1 nicht umbenannt: abgebrochen durch %2</translation>
    </message>
    <message>
        <source>Dry run: %1 previewed, nothing renamed.
</source>
        <translation>Probelauf: %1 in der Vorschau, nichts umbenannt.
</translation>
    </message>
</context>
<context>
    <name>CliHistory</name>
    <message>
        <source>undo of batch %1</source>
        <translation>Rückgängig von Lauf %1</translation>
    </message>
    <message>
        <source>redo of batch %1</source>
        <translation>Wiederholung von Lauf %1</translation>
    </message>
    <message>
        <source>undone</source>
        <translation>rückgängig</translation>
    </message>
    <message>
        <source>unfinished</source>
        <translation>unvollendet</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>No batch has been saved yet.</source>
        <translation>Es wurde noch kein Lauf gespeichert.</translation>
    </message>
    <message>
        <source>Dry run: undo of batch %1 would restore %2</source>
        <translation>Probelauf: Rückgängig von Lauf %1 stellt %2 wieder her</translation>
    </message>
    <message>
        <source>Dry run: redo of batch %1 would write %2 again</source>
        <translation>Probelauf: Wiederholung von Lauf %1 schreibt %2 erneut</translation>
    </message>
    <message>
        <source>Undo of batch %1: %2 restored</source>
        <translation>Rückgängig von Lauf %1: %2 wiederhergestellt</translation>
    </message>
    <message>
        <source>Redo of batch %1: %2 written again</source>
        <translation>Wiederholung von Lauf %1: %2 erneut geschrieben</translation>
    </message>
    <message>
        <source>, %1 already restored</source>
        <translation>, %1 bereits wiederhergestellt</translation>
    </message>
    <message>
        <source>, %1 already written</source>
        <translation>, %1 bereits geschrieben</translation>
    </message>
    <message>
        <source>, %1 left alone</source>
        <translation>, %1 nicht angetastet</translation>
    </message>
    <message>
        <source>, %1 not written: stopped by %2</source>
        <translation>, %1 nicht geschrieben: abgebrochen durch %2</translation>
    </message>
    <message>
        <source>; nothing written</source>
        <translation>; nichts geschrieben</translation>
    </message>
    <message>
        <source>partly undone</source>
        <extracomment>A state in the history: an undo of the batch ended before its last file.</extracomment>
        <translation>teils zurück</translation>
    </message>
    <message>
        <source>partly redone</source>
        <translation>teils erneut</translation>
    </message>
    <message>
        <source>running</source>
        <extracomment>A state in the history: another process is still writing the batch.</extracomment>
        <translation>läuft</translation>
    </message>
    <message>
        <source>Nothing was written: %1.</source>
        <translation>Nichts wurde geschrieben: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) of batch %1 cannot be accounted for: its journal ends before their outcome, and each holds neither its old tags nor the batch&apos;s.</source>
        <translation>
            <numerusform>%n Datei von Lauf %1 kann nicht zugeordnet werden: sein Journal endet vor ihrem Ergebnis, und sie enthält weder ihre alten Tags noch die des Laufs.</numerusform>
            <numerusform>%n Dateien von Lauf %1 können nicht zugeordnet werden: sein Journal endet vor ihrem Ergebnis, und jede enthält weder ihre alten Tags noch die des Laufs.</numerusform>
        </translation>
    </message>
    <message>
        <source>cut short</source>
        <extracomment>A state in the history: the batch&apos;s journal ends inside a record (a kill, or the file was cut afterwards); undo tells its files by their tags.</extracomment>
        <translation>abgeschnitten</translation>
    </message>
    <message>
        <source>journal full</source>
        <extracomment>A state in the history: the batch stopped because its journal could not be written (a full disk).</extracomment>
        <translation>Journal voll</translation>
    </message>
    <message>
        <source>%1 of batch %2 cannot be accounted for: its journal was cut short before it named them.</source>
        <extracomment>%1 is &quot;1 file&quot; or &quot;2 files&quot;.</extracomment>
        <translation>%1 von Lauf %2 nicht zuzuordnen: sein Journal wurde abgeschnitten, bevor es sie nannte.</translation>
    </message>
    <message>
        <source>BATCH</source>
        <extracomment>Headings of the history&apos;s columns, in capitals: the batch&apos;s number, when it began, how many of its files it wrote, its state, and what it wrote.</extracomment>
        <translation>LAUF</translation>
    </message>
    <message>
        <source>STARTED</source>
        <translation>BEGONNEN</translation>
    </message>
    <message>
        <source>WRITTEN</source>
        <translation>GESCHRIEBEN</translation>
    </message>
    <message>
        <source>STATE</source>
        <translation>ZUSTAND</translation>
    </message>
    <message>
        <source>WHAT</source>
        <translation>WAS</translation>
    </message>
    <message>
        <source>The undo history is empty.</source>
        <translation>Der Rückgängig-Verlauf ist leer.</translation>
    </message>
    <message>
        <source>Nothing was deleted.</source>
        <translation>Nichts wurde gelöscht.</translation>
    </message>
    <message>
        <source>Kept the journal of batch %1, which a batch still at work holds: %2</source>
        <extracomment>%2 is the journal file.</extracomment>
        <translation>Das Journal von Lauf %1 bleibt, ein noch laufender Lauf hält es: %2</translation>
    </message>
    <message>
        <source>Cannot delete %1</source>
        <translation>%1 kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Deleted the undo history of 1 batch.</source>
        <translation>Der Rückgängig-Verlauf von 1 Lauf wurde gelöscht.</translation>
    </message>
    <message>
        <source>Deleted the undo history of %1 batches.</source>
        <translation>Der Rückgängig-Verlauf von %1 Läufen wurde gelöscht.</translation>
    </message>
    <message>
        <source>history --clear asks before it deletes the undo history, and no one can answer here: give --yes to delete it.</source>
        <translation>history --clear fragt, bevor es den Rückgängig-Verlauf löscht, und hier kann niemand antworten: --yes angeben, um ihn zu löschen.</translation>
    </message>
    <message>
        <source>Dry run: undo of batch %1 would rename %2 back</source>
        <translation>Probelauf: Rückgängig von Lauf %1 benennt %2 zurück</translation>
    </message>
    <message>
        <source>Dry run: redo of batch %1 would rename %2 again</source>
        <translation>Probelauf: Wiederholung von Lauf %1 benennt %2 erneut um</translation>
    </message>
    <message>
        <source>Undo of batch %1: %2 renamed back</source>
        <translation>Rückgängig von Lauf %1: %2 zurückbenannt</translation>
    </message>
    <message>
        <source>Redo of batch %1: %2 renamed again</source>
        <translation>Wiederholung von Lauf %1: %2 erneut umbenannt</translation>
    </message>
    <message>
        <source>, %1 already had the old name</source>
        <translation>, %1 hatten schon den alten Namen</translation>
    </message>
    <message>
        <source>, %1 already had the new name</source>
        <translation>, %1 hatten schon den neuen Namen</translation>
    </message>
    <message>
        <source>; nothing renamed</source>
        <translation>; nichts umbenannt</translation>
    </message>
</context>
<context>
    <name>CliMain</name>
    <message>
        <source>quillmark-cli: %1
Try &apos;quillmark-cli --help&apos;.
</source>
        <translation>quillmark-cli: %1
„quillmark-cli --help“ liefert weitere Informationen.
</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>--case &apos;%1&apos;: use unchanged, lower, upper, first or words.</source>
        <translation>--case „%1“: erlaubt sind unchanged, lower, upper, first oder words.</translation>
    </message>
    <message>
        <source>--search needs a text to find.</source>
        <translation>--search erwartet einen Suchtext.</translation>
    </message>
    <message>
        <source>--search and --replace go together (use --replace &apos;&apos; to delete the text found).</source>
        <translation>--search und --replace gehören zusammen (--replace &apos;&apos; löscht den gefundenen Text).</translation>
    </message>
    <message>
        <source>no command given.</source>
        <translation>kein Befehl angegeben.</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;.</source>
        <translation>unbekannter Befehl „%1“.</translation>
    </message>
    <message>
        <source>%1 takes no value.</source>
        <translation>%1 erwartet keinen Wert.</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 erwartet einen Wert.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; for %2.</source>
        <translation>unbekannte Option „%1“ für %2.</translation>
    </message>
    <message>
        <source>no files given.</source>
        <translation>keine Dateien angegeben.</translation>
    </message>
    <message>
        <source>quillmark-cli %1
tag component %2
</source>
        <translation>quillmark-cli %1
Tag-Komponente %2
</translation>
    </message>
    <message>
        <source>Reads and writes the six tags of AVI files: Title, Author, Copyright, Comment,
Category and Genre. FILE is an AVI file: its name ends in &quot;.avi&quot;, or in &quot;.AVI&quot;
in another letter case when the file is an AVI file. Any other argument is a LIST,
a text file that names one AVI file per line (relative names are taken from the
list&apos;s own folder).
</source>
        <translation>Liest und schreibt die sechs Tags von AVI-Dateien: Titel, Autor, Copyright,
Kommentar, Kategorie und Genre. DATEI ist eine AVI-Datei: Ihr Name endet auf
„.avi“ oder, wenn die Datei eine AVI-Datei ist, auf „.AVI“ in beliebiger
Groß-/Kleinschreibung. Jedes andere Argument ist eine LISTE: eine Textdatei,
die je Zeile eine AVI-Datei nennt (relative Namen gelten ab dem Ordner der
Liste).
</translation>
    </message>
    <message>
        <source>Template tokens: {F} the file name without extension, {F3-8} its characters 3
to 8, {N} the field&apos;s old value, {N1-4} its characters 1 to 4, {C} the counter.
</source>
        <translation>Platzhalter in Vorlagen: {F} der Dateiname ohne Endung, {F3-8} seine Zeichen
3 bis 8, {N} der alte Wert des Feldes, {N1-4} seine Zeichen 1 bis 4, {C} der
Zähler.
</translation>
    </message>
    <message>
        <source>Example: quillmark-cli set --title &apos;{C} - {F}&apos; --counter-digits 2 --dry-run *.avi
</source>
        <translation>Beispiel: quillmark-cli set --title &apos;{C} - {F}&apos; --counter-digits 2 --dry-run *.avi
</translation>
    </message>
    <message>
        <source>give --csv or --json, not both.</source>
        <translation>--csv oder --json angeben, nicht beides.</translation>
    </message>
    <message>
        <source>--output &apos;%1&apos; names an AVI file; the table is written there, so give it another name (such as tags.csv).</source>
        <translation>--output „%1“ nennt eine AVI-Datei; die Tabelle würde dorthin geschrieben, also bitte einen anderen Namen angeben (etwa tags.csv).</translation>
    </message>
    <message>
        <source>import takes one table, not %1.</source>
        <translation>import nimmt eine Tabelle, nicht %1.</translation>
    </message>
    <message>
        <source>%1 needs a file name.</source>
        <translation>%1 erwartet einen Dateinamen.</translation>
    </message>
    <message>
        <source>no table given.</source>
        <translation>keine Tabelle angegeben.</translation>
    </message>
    <message>
        <source>undo &apos;%1&apos;: give a batch number as history shows it.</source>
        <translation>undo &apos;%1&apos;: geben Sie eine Laufnummer an, wie history sie zeigt.</translation>
    </message>
    <message>
        <source>%1 takes no file arguments.</source>
        <translation>%1 nimmt keine Dateiargumente an.</translation>
    </message>
    <message>
        <source>Exit status: 0 when every file was shown or written, 1 when any file failed
or was left alone (each is named on stderr with the reason) or there was nothing
to undo or redo, 2 for a usage error.
</source>
        <translation>Rückgabewert: 0, wenn jede Datei angezeigt oder geschrieben wurde; 1, wenn eine
Datei fehlschlug oder nicht angetastet wurde (jede wird mit dem Grund auf
stderr genannt) oder es nichts rückgängig zu machen oder zu wiederholen gab;
2 bei einem Aufruffehler.
</translation>
    </message>
    <message>
        <source>--encoding &apos;%1&apos;: use utf-8 or windows-1252.</source>
        <translation>--encoding &apos;%1&apos;: utf-8 oder windows-1252 angeben.</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <extracomment>The parts of --help are joined with a blank line. Keep the option names, the values of --case and --apply-to, the tokens and the command lines as they are, and each line under 80 columns. %1: the usage lines, one per command; the lines after the first are indented to where %1 begins.</extracomment>
        <translation>Aufruf: %1</translation>
    </message>
    <message>
        <source>[OPTIONS] FILE|LIST...</source>
        <translation>[OPTIONEN] DATEI|LISTE...</translation>
    </message>
    <message>
        <source>[BATCH] [--dry-run] [--json]</source>
        <translation>[LAUF] [--dry-run] [--json]</translation>
    </message>
    <message>
        <source>[--dry-run] [--json]</source>
        <translation>[--dry-run] [--json]</translation>
    </message>
    <message>
        <source>--yes goes with --clear.</source>
        <translation>--yes gehört zu --clear.</translation>
    </message>
    <message>
        <source>give --clear or --json, not both.</source>
        <translation>--clear oder --json angeben, nicht beides.</translation>
    </message>
    <message>
        <source>history  lists the saved batches, newest first: number, start, files written,
      undone or not, and the templates. Every set and import, and every save of
      the desktop program, is kept in a journal (the last 50) so that it can be
      undone.
undo  gives the files of the newest batch not yet undone (or of batch BATCH) their
      old tags back, exactly as they were. A file changed since the batch wrote it
      is named and left alone.
redo  writes the new tags of the batch the last undo took back again; a new batch
      clears what can be redone.
  --clear                history: delete the journals, with the old tags they keep
                         for undo (asks first on a terminal); a journal that a
                         batch still at work holds is kept and named
  --yes                  with --clear: delete without asking (needed when
                         standard input is not a terminal)
  --dry-run              undo, redo: print what would be written, write nothing
  --json                 print the batches, or the files and their tags, as JSON
</source>
        <translation>history  listet die gespeicherten Läufe, neueste zuerst: Nummer, Beginn,
      geschriebene Dateien, rückgängig oder nicht, und die Vorlagen. Jedes set
      und import und jedes Speichern im Desktop-Programm steht in einem Journal
      (die letzten 50), damit es rückgängig gemacht werden kann.
undo  gibt den Dateien des neuesten noch nicht rückgängig gemachten Laufs (oder
      des Laufs LAUF) ihre alten Tags zurück, genau wie sie waren. Eine Datei,
      die seit dem Lauf geändert wurde, wird genannt und nicht angetastet.
redo  schreibt die neuen Tags des Laufs, den das letzte undo zurücknahm,
      erneut; ein neuer Lauf macht das unmöglich.
  --clear                history: die Journale löschen, samt den alten Tags,
                         die sie für undo bewahren (fragt auf einem Terminal
                         zuerst); ein Journal, das ein noch laufender Lauf
                         hält, bleibt und wird genannt
  --yes                  mit --clear: ohne Frage löschen (nötig, wenn die
                         Standardeingabe kein Terminal ist)
  --dry-run              undo, redo: ausgeben, was geschrieben würde, nichts
                         schreiben
  --json                 die Läufe oder die Dateien mit ihren Tags als JSON
                         ausgeben
</translation>
    </message>
    <message>
        <source>[--json] | --clear [--yes]</source>
        <translation>[--json] | --clear [--yes]</translation>
    </message>
    <message>
        <source>nothing to set: give a field template (such as --title), --item, --recode, --case or --search.</source>
        <translation>nichts zu setzen: Geben Sie eine Feldvorlage (etwa --title), --item, --recode, --case oder --search an.</translation>
    </message>
    <message>
        <source>--case and --search act on the fields and items given; name them with --apply-to.</source>
        <translation>--case und --search wirken auf die angegebenen Felder und Einträge; nennen Sie sie mit --apply-to.</translation>
    </message>
    <message>
        <source>show  prints the six tags of every file: a table on a terminal, otherwise one
      tab-separated line per file after a header line.
  --json                 print one JSON array of objects instead; a file that
                         is missing or cannot be read has an &quot;error&quot;, one
                         that was read has &quot;items&quot;: every other INFO item by
                         its id, such as &quot;ICRD&quot;: &quot;2024-05-01&quot;
  --all                  add a column for each other INFO item any file has,
                         headed by its name (Date, Keywords, ...) or its id
  --read-encoding CP     the code page of tags that name none and are not
                         UTF-8: windows-1250 to windows-1258, windows-874,
                         shift_jis, gbk, euc-kr, big5, iso-8859-1 or a number
                         (default windows-1252)
</source>
        <translation>show  gibt die sechs Tags jeder Datei aus: auf einem Terminal als Tabelle,
      sonst als eine tabulatorgetrennte Zeile je Datei nach einer Kopfzeile.
  --json                 stattdessen ein JSON-Array von Objekten ausgeben; eine
                         fehlende oder unlesbare Datei hat ein &quot;error&quot;, eine
                         gelesene hat &quot;items&quot;: jeden anderen INFO-Eintrag unter
                         seiner Kennung, etwa &quot;ICRD&quot;: &quot;2024-05-01&quot;
  --all                  eine Spalte für jeden anderen INFO-Eintrag, den eine
                         der Dateien hat, mit seinem Namen (Date, Keywords,
                         ...) oder seiner Kennung als Überschrift
  --read-encoding CP     die Codepage von Tags, die keine nennen und kein UTF-8
                         sind: windows-1250 bis windows-1258, windows-874,
                         shift_jis, gbk, euc-kr, big5, iso-8859-1 oder eine
                         Zahl (Vorgabe windows-1252)
</translation>
    </message>
    <message>
        <source>set   computes every file&apos;s new tags from templates and writes them.
  --title T, --author T, --copyright T, --comment T, --category T, --genre T
                         the template of that field; a field not given keeps
                         its value, and an empty template removes it
  --case MODE            unchanged, lower, upper, first (first letter upper
                         case) or words (first letter of each word upper case)
  --search TEXT --replace TEXT
                         replace every TEXT found (case-sensitive), after --case
  --apply-to FIELD,...   the fields --case and --search act on (title, author,
                         copyright, comment, category, genre, an item&apos;s name
                         or id, or all); default: those whose template is given
  --item NAME=T          the template of another INFO item, NAME its name
                         (Date, Keywords, Software, ...) or its four-character
                         id (ICRD); {N} is its old value and an empty T removes
                         it; may be given for several items
  --recode               write every item of each file again in the encoding of
                         --encoding, read with the code page it was read in
                         (items in UTF-16 keep their bytes)
  --counter-from N       value of {C} for the first file, 0 to 1024 (default 1)
  --counter-step N       added for each further file, 1 to 255 (default 1)
  --counter-digits N     at least N digits, with leading zeros, 1 to 10 (default 1)
  --encoding E           utf-8 (the default, marked so that every reader reads
                         it) or windows-1252, for readers that know only that;
                         a file whose values it cannot hold is not written
  --read-encoding CP     the code page of tags that name none, as for show
  --dry-run              print the new tags of every file and write nothing
  --json                 print every file&apos;s outcome and the tags it now holds as
                         one JSON array (with --dry-run: the new tags, as show
                         --json prints them)
</source>
        <translation>set   berechnet die neuen Tags jeder Datei aus Vorlagen und schreibt sie.
  --title V, --author V, --copyright V, --comment V, --category V, --genre V
                         die Vorlage dieses Feldes; ein nicht angegebenes Feld
                         behält seinen Wert, eine leere Vorlage entfernt ihn
  --case MODUS           unchanged, lower, upper, first (erster Buchstabe groß)
                         oder words (erster Buchstabe jedes Wortes groß)
  --search TEXT --replace TEXT
                         jedes Vorkommen von TEXT ersetzen, nach --case
                         (Groß-/Kleinschreibung wird beachtet)
  --apply-to FELD,...    die Felder, auf die --case und --search wirken (title,
                         author, copyright, comment, category, genre, Name oder
                         Kennung eines Eintrags, oder all); Vorgabe: die, deren
                         Vorlage angegeben ist
  --item NAME=V          die Vorlage eines anderen INFO-Eintrags: NAME ist sein
                         Name (Date, Keywords, Software, ...) oder seine
                         Kennung aus vier Zeichen (ICRD); {N} ist sein alter
                         Wert, eine leere Vorlage entfernt ihn; für mehrere
                         Einträge angebbar
  --recode               jeden Eintrag jeder Datei erneut in der Kodierung von
                         --encoding schreiben, gelesen mit der Codepage, mit
                         der er gelesen wurde (Einträge in UTF-16 behalten
                         ihre Bytes)
  --counter-from N       {C} für die erste Datei, 0 bis 1024 (Vorgabe 1)
  --counter-step N       Zuwachs je weitere Datei, 1 bis 255 (Vorgabe 1)
  --counter-digits N     mindestens N Stellen, mit führenden Nullen, 1 bis 10
                         (Vorgabe 1)
  --encoding E           utf-8 (die Vorgabe, so gekennzeichnet, dass jedes
                         Programm es liest) oder windows-1252, für Programme,
                         die nur diese kennen; eine Datei mit Werten, die es
                         nicht fassen kann, wird nicht geschrieben
  --read-encoding CP     die Codepage von Tags, die keine nennen, wie bei show
  --dry-run              die neuen Tags jeder Datei ausgeben, nichts schreiben
  --json                 je Datei ihr Ergebnis und die Tags, die sie nun hat,
                         als ein JSON-Array ausgeben (mit --dry-run: die neuen
                         Tags, wie show --json sie ausgibt)
</translation>
    </message>
    <message>
        <source>export  prints a table of every file and its six tags, for a spreadsheet or a
        script: CSV (the default) with a header row File, Title, Author, Copyright,
        Comment, Category, Genre, in UTF-8 with a byte-order mark; a cell that
        begins with = + - or @ gets a leading &apos; so that a spreadsheet shows it as
        text (import takes it off). With -o, files are named relative to the
        table&apos;s folder (in full on another file system), so the table travels
        with them; on standard output, files inside the current folder are named
        relative to it, others in full.
  --csv                  print CSV (the default)
  --json                 print one JSON array of objects, as show --json does
  --all                  add a column for each other INFO item any file has,
                         headed by its name (Date, Keywords, ...) or its id
  --read-encoding CP     the code page of tags that name none, as for show
  -o, --output FILE      write the table to FILE instead of standard output
</source>
        <translation>export  gibt eine Tabelle aller Dateien mit ihren sechs Tags aus, für eine
        Tabellenkalkulation oder ein Skript: CSV (Vorgabe) mit der Kopfzeile
        File, Title, Author, Copyright, Comment, Category, Genre, in UTF-8 mit
        Byte-Order-Mark; eine Zelle, die mit = + - oder @ beginnt, erhält ein
        führendes &apos;, damit eine Tabellenkalkulation sie als Text zeigt (import
        entfernt es wieder). Mit -o werden Dateien relativ zum Ordner der
        Tabelle genannt (auf einem anderen Dateisystem mit vollem Pfad), so
        wandert die Tabelle mit ihnen; in der Standardausgabe werden Dateien im
        aktuellen Ordner relativ dazu genannt, andere mit vollem Pfad.
  --csv                  CSV ausgeben (Vorgabe)
  --json                 ein JSON-Array von Objekten ausgeben, wie show --json
  --all                  eine Spalte für jeden anderen INFO-Eintrag, den eine
                         der Dateien hat, mit Name oder Kennung als Überschrift
  --read-encoding CP     die Codepage von Tags, die keine nennen, wie bei show
  -o, --output DATEI     die Tabelle in DATEI statt in die Standardausgabe
                         schreiben
</translation>
    </message>
    <message>
        <source>import  writes the tags a table gives to the files it names: CSV as export
        writes it (any of the six columns, in any order) or JSON as export --json
        writes it. A column the table has sets that tag, an empty cell removes it,
        a column it lacks keeps it. Relative names are taken from the table&apos;s own
        folder. Check a table from others with --dry-run: it writes the files it
        names, wherever they are. A table that cannot be read is named with its
        line and nothing is written; a row naming a missing or unreadable file,
        or a file another row also names, is named with its line and not written.
        Columns named by another INFO item&apos;s name or id, as export --all writes
        them (or a JSON entry&apos;s &quot;items&quot;), set those items the same way; a cell
        that equals the item&apos;s value as read leaves the item as it is.
  --encoding E           utf-8 (the default) or windows-1252, as for set
  --read-encoding CP     the code page of tags that name none, as for show
  --dry-run              print the new tags of every file and write nothing
  --json                 print each row&apos;s outcome as set --json does
</source>
        <translation>import  schreibt die Tags einer Tabelle in die Dateien, die sie nennt: CSV, wie
        export sie schreibt (beliebige der sechs Spalten, in beliebiger
        Reihenfolge), oder JSON, wie export --json es schreibt. Eine vorhandene
        Spalte setzt diesen Tag, eine leere Zelle entfernt ihn, eine fehlende
        Spalte lässt ihn, wie er ist. Relative Namen gelten ab dem Ordner der
        Tabelle. Tabellen von anderen zuerst mit --dry-run prüfen: import
        schreibt die genannten Dateien, wo immer sie liegen. Eine unlesbare
        Tabelle wird mit ihrer Zeile genannt, und nichts wird geschrieben; eine
        Zeile mit einer fehlenden oder unlesbaren Datei oder mit einer Datei,
        die auch eine andere Zeile nennt, wird mit ihrer Nummer genannt und
        nicht geschrieben. Spalten mit dem Namen oder der Kennung eines anderen
        INFO-Eintrags, wie export --all sie schreibt (oder &quot;items&quot; eines
        JSON-Objekts), setzen diese Einträge ebenso; eine Zelle, die dem
        gelesenen Wert des Eintrags gleicht, lässt ihn, wie er ist.
  --encoding E           utf-8 (die Vorgabe) oder windows-1252, wie bei set
  --read-encoding CP     die Codepage von Tags, die keine nennen, wie bei show
  --dry-run              die neuen Tags jeder Datei ausgeben, nichts schreiben
  --json                 das Ergebnis jeder Zeile wie set --json ausgeben
</translation>
    </message>
    <message>
        <source>[--json] [--all] [--read-encoding CP] FILE|LIST...</source>
        <extracomment>The usage line of a command after its name. Keep the option names as they are.</extracomment>
        <translation>[--json] [--all] [--read-encoding CP] DATEI|LISTE...</translation>
    </message>
    <message>
        <source>[--csv|--json] [--all] [-o FILE] FILE|LIST...</source>
        <translation>[--csv|--json] [--all] [-o DATEI] DATEI|LISTE...</translation>
    </message>
    <message>
        <source>[--dry-run] [--json] [--read-encoding CP] TABLE</source>
        <translation>[--dry-run] [--json] [--read-encoding CP] TABELLE</translation>
    </message>
    <message>
        <source>--read-encoding &apos;%1&apos;: name a code page by its number (1251), as cp1251 or windows-1251, or as utf-8, iso-8859-1, shift_jis, gbk, euc-kr or big5; the code pages are 874, 932, 936, 949, 950, 1250 to 1258, 28591 and 65001.</source>
        <translation>--read-encoding „%1“: nennen Sie eine Codepage mit ihrer Nummer (1251), als cp1251 oder windows-1251 oder als utf-8, iso-8859-1, shift_jis, gbk, euc-kr oder big5; die Codepages sind 874, 932, 936, 949, 950, 1250 bis 1258, 28591 und 65001.</translation>
    </message>
    <message>
        <source>--read-encoding &apos;%1&apos;: this system cannot convert %2.</source>
        <translation>--read-encoding „%1“: dieses System kann %2 nicht umwandeln.</translation>
    </message>
    <message>
        <source>--item &apos;%1&apos;: give NAME=TEMPLATE, NAME an item&apos;s name (such as Date or Keywords) or an id of four printable characters (such as ICRD).</source>
        <translation>--item „%1“: geben Sie NAME=VORLAGE an, NAME der Name eines Eintrags (etwa Date oder Keywords) oder eine Kennung aus vier druckbaren Zeichen (etwa ICRD).</translation>
    </message>
    <message>
        <source>--item &apos;%1&apos;: %2 is one of the six fields; use --%3.</source>
        <extracomment>%2 is a field&apos;s name, such as Title; %3 its option, such as title.</extracomment>
        <translation>--item „%1“: %2 ist eines der sechs Felder; verwenden Sie --%3.</translation>
    </message>
    <message>
        <source>--item &apos;%1&apos;: the item %2 is given twice.</source>
        <translation>--item „%1“: der Eintrag %2 ist zweimal angegeben.</translation>
    </message>
    <message>
        <source>--apply-to &apos;%1&apos;: name fields from %2, items by name or four-character id (such as Date or ICRD), or all.</source>
        <extracomment>%2 lists the field names, such as &quot;title, author, genre&quot;.</extracomment>
        <translation>--apply-to „%1“: nennen Sie Felder aus %2, Einträge mit Namen oder Kennung aus vier Zeichen (etwa Date oder ICRD) oder all.</translation>
    </message>
    <message>
        <source>--from-name &apos;%1&apos; fills %2, which --%3 sets too: give each field once.</source>
        <extracomment>%2 is a field&apos;s name, such as Title; %3 its option, such as title.</extracomment>
        <translation>--from-name „%1“ füllt %2, das auch --%3 setzt: jedes Feld nur einmal angeben.</translation>
    </message>
    <message>
        <source>--case and --search act on templates; %1 comes from --from-name &apos;%2&apos;.</source>
        <translation>--case und --search wirken auf Vorlagen; %1 kommt aus --from-name „%2“.</translation>
    </message>
    <message>
        <source>rename needs the template of the new names: --to TEMPLATE, such as --to &apos;{Author} - {Title}&apos;.</source>
        <translation>rename braucht die Vorlage der neuen Namen: --to VORLAGE, etwa --to &apos;{Author} - {Title}&apos;.</translation>
    </message>
    <message>
        <source>  --from-name PATTERN    take values out of each file&apos;s name (without its
                         extension), such as &apos;{Author} - {Title}&apos;: literal text
                         must match with its letter case, each token takes the
                         shortest text that lets the rest match, {*} matches text
                         that is not kept; fields not in it keep their values,
                         and a file whose name does not match is named and not
                         written
</source>
        <translation>  --from-name MUSTER     Werte aus dem Namen jeder Datei (ohne Endung) nehmen,
                         etwa &apos;{Author} - {Title}&apos;: fester Text muss samt
                         Groß-/Kleinschreibung passen, jedes Token nimmt den
                         kürzesten Text, mit dem der Rest passt, {*} passt auf
                         Text, der nicht behalten wird; Felder, die es nicht
                         nennt, behalten ihre Werte, und eine Datei, deren Name
                         nicht passt, wird genannt und nicht geschrieben
</translation>
    </message>
    <message>
        <source>rename  gives every file a new name from a template; the extension stays and the
        file stays in its folder. No file is ever replaced: a name another file
        has, or that two files of the batch would get (also in another letter
        case), is refused and named. Prints each old and new name; history lists
        the batch and undo gives the old names back.
  --to TEMPLATE          the new name without extension: {Title}, {Author},
                         {Copyright}, {Comment}, {Category}, {Genre} the file&apos;s
                         value ({Title1-20} its characters 1 to 20), {F} and {C}
                         as for set; no / or \ of its own. / \ : * ? &quot; &lt; &gt; | in
                         a value become _
  --counter-from N, --counter-step N, --counter-digits N
                         the counter {C}, as for set
  --read-encoding CP     the code page of tags that name none, as for show
  --dry-run              print the new names and rename nothing
  --json                 print each file&apos;s new name and outcome as one JSON array
</source>
        <translation>rename  gibt jeder Datei einen neuen Namen aus einer Vorlage; die Endung und
        der Ordner bleiben. Keine Datei wird je ersetzt: ein Name, den eine
        andere Datei hat oder den zwei Dateien des Laufs bekämen (auch in
        anderer Groß-/Kleinschreibung), wird abgelehnt und genannt. Gibt jeden
        alten und neuen Namen aus; history führt den Lauf, und undo gibt die
        alten Namen zurück.
  --to VORLAGE           der neue Name ohne Endung: {Title}, {Author},
                         {Copyright}, {Comment}, {Category}, {Genre} der Wert
                         der Datei ({Title1-20} seine Zeichen 1 bis 20), {F}
                         und {C} wie bei set; kein eigenes / oder \.
                         / \ : * ? &quot; &lt; &gt; | in einem Wert werden zu _
  --counter-from N, --counter-step N, --counter-digits N
                         der Zähler {C}, wie bei set
  --read-encoding CP     die Codepage von Tags, die keine nennen, wie bei show
  --dry-run              die neuen Namen ausgeben und nichts umbenennen
  --json                 den neuen Namen und das Ergebnis jeder Datei als ein
                         JSON-Array ausgeben
</translation>
    </message>
    <message>
        <source>  --no-undo              set, import, rename, redo: write without a journal, so
                         that the batch cannot be undone (without it, a batch
                         whose journal cannot be written changes no file)
</source>
        <translation>  --no-undo              set, import, rename, redo: ohne Journal schreiben,
                         sodass der Lauf nicht rückgängig gemacht werden kann
                         (ohne diese Option ändert ein Lauf, dessen Journal
                         nicht geschrieben werden kann, keine Datei)
</translation>
    </message>
    <message>
        <source>--to TEMPLATE [OPTIONS] FILE|LIST...</source>
        <translation>--to VORLAGE [OPTIONEN] DATEI|LISTE...</translation>
    </message>
</context>
<context>
    <name>CliTable</name>
    <message>
        <source>Cannot find the table</source>
        <translation>Die Tabelle wurde nicht gefunden</translation>
    </message>
    <message>
        <source>the table is larger than 256 MiB</source>
        <translation>die Tabelle ist größer als 256 MiB</translation>
    </message>
    <message>
        <source>Cannot open the table: %1</source>
        <translation>Die Tabelle kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Cannot read the table: %1</source>
        <translation>Die Tabelle kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Cannot write the table: %1</source>
        <translation>Die Tabelle kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>its name is not valid text (UTF-8); give it another name</source>
        <translation>ihr Name ist kein gültiger Text (UTF-8); geben Sie ihr einen anderen Namen</translation>
    </message>
</context>
<context>
    <name>CsvTable</name>
    <message>
        <source>a quoted cell begins here and is never closed (a &quot; is missing)</source>
        <translation>hier beginnt eine Zelle in Anführungszeichen, die nie geschlossen wird (ein &quot; fehlt)</translation>
    </message>
    <message>
        <source>the table is UTF-16 text; save it as CSV in UTF-8</source>
        <translation>die Tabelle ist UTF-16-Text; bitte als CSV in UTF-8 speichern</translation>
    </message>
    <message>
        <source>text follows the closing &quot; of a quoted cell; a &quot; inside a cell is written twice</source>
        <translation>nach dem schließenden &quot; einer Zelle folgt noch Text; ein &quot; innerhalb einer Zelle wird doppelt geschrieben</translation>
    </message>
    <message>
        <source>a &quot; inside a cell that does not begin with one; put the cell in quotes and write the &quot; twice</source>
        <translation>ein &quot; in einer Zelle, die nicht mit &quot; beginnt; die Zelle in Anführungszeichen setzen und das &quot; doppelt schreiben</translation>
    </message>
    <message>
        <source>a carriage return without a line feed; lines must end with LF or CR LF</source>
        <translation>ein Wagenrücklauf ohne Zeilenvorschub; Zeilen müssen mit LF oder CR LF enden</translation>
    </message>
    <message>
        <source>the text is not UTF-8; save the table as CSV in UTF-8</source>
        <translation>der Text ist kein UTF-8; bitte die Tabelle als CSV in UTF-8 speichern</translation>
    </message>
</context>
<context>
    <name>DonateButton</name>
    <message>
        <source>Donate</source>
        <translation>Spenden</translation>
    </message>
</context>
<context>
    <name>EditSettings</name>
    <message>
        <source>Enter an integer.</source>
        <translation>Geben Sie eine ganze Zahl ein.</translation>
    </message>
    <message>
        <source>Enter an integer between %1 and %2.</source>
        <translation>Geben Sie eine ganze Zahl zwischen %1 und %2 ein.</translation>
    </message>
</context>
<context>
    <name>ExportTags</name>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Export Tags</source>
        <translation>Tags exportieren</translation>
    </message>
    <message>
        <source>CSV tables (*.csv)</source>
        <translation>CSV-Tabellen (*.csv)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the name of a video; the table was not saved. Choose a name ending in .csv.</source>
        <translation>„%1“ ist der Name eines Videos; die Tabelle wurde nicht gespeichert. Bitte einen Namen wählen, der auf .csv endet.</translation>
    </message>
    <message>
        <source>The tags of the selected files cannot be read; the table was not saved.</source>
        <translation>Die Tags der ausgewählten Dateien können nicht gelesen werden; die Tabelle wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>The table cannot be saved to &quot;%1&quot;:
%2</source>
        <translation>Die Tabelle kann nicht unter „%1“ gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>The table was saved without the files whose tags cannot be read:</source>
        <translation>Die Tabelle wurde ohne die Dateien gespeichert, deren Tags nicht gelesen werden können:</translation>
    </message>
</context>
<context>
    <name>FieldTable</name>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Title :</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Author :</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Copyright :</source>
        <translation>Copyright:</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Comment :</source>
        <translation>Kommentar:</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Category :</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Genre :</source>
        <translation>Genre:</translation>
    </message>
</context>
<context>
    <name>FileListing</name>
    <message>
        <source>%1 Mb</source>
        <translation>%1 MB</translation>
    </message>
</context>
<context>
    <name>ImportPlan</name>
    <message>
        <source>the %1 is longer than a tag can hold (16 MiB)</source>
        <translation>der Wert für %1 ist länger, als ein Tag fassen kann (16 MiB)</translation>
    </message>
    <message>
        <source>the row names no file</source>
        <translation>die Zeile nennt keine Datei</translation>
    </message>
    <message>
        <source>Cannot find file</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>the file is also named on line %1; none of its rows is written</source>
        <translation>die Datei wird auch in Zeile %1 genannt; keine ihrer Zeilen wird geschrieben</translation>
    </message>
    <message>
        <source>the item %1 is longer than a tag can hold (16 MiB)</source>
        <translation>der Eintrag %1 ist länger, als ein Tag fassen kann (16 MiB)</translation>
    </message>
</context>
<context>
    <name>ItemMerge</name>
    <message>
        <source>(differs)</source>
        <extracomment>The selected files hold this item with different values.</extracomment>
        <translation>(unterschiedlich)</translation>
    </message>
    <message>
        <source>(differs: missing in 1 file)</source>
        <extracomment>The selected files differ in this item: one of them does not hold it.</extracomment>
        <translation>(unterschiedlich: fehlt in 1 Datei)</translation>
    </message>
    <message numerus="yes">
        <source>(differs: missing in %Ln files)</source>
        <extracomment>The selected files differ in this item: %Ln of them do not hold it.</extracomment>
        <translation>
            <numerusform>(unterschiedlich: fehlt in %Ln Datei)</numerusform>
            <numerusform>(unterschiedlich: fehlt in %Ln Dateien)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ItemPlan</name>
    <message>
        <source>Choose an item, or type its name or its four-character id.</source>
        <translation>Wählen Sie ein Element, oder geben Sie seinen Namen oder seine vierstellige Kennung ein.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither the name of an item nor a four-character id.</source>
        <translation>„%1“ ist weder der Name eines Elements noch eine vierstellige Kennung.</translation>
    </message>
    <message>
        <source>%1 is one of the six tag fields: change it with &quot;Edit Tag(s)&quot;.</source>
        <extracomment>%1 is one of the six tag fields (Title, Author, …).</extracomment>
        <translation>%1 ist eines der sechs Tag-Felder: Ändern Sie es mit „Bearbeiten“.</translation>
    </message>
    <message>
        <source>Its tags were not read.</source>
        <translation>Ihre Tags wurden nicht gelesen.</translation>
    </message>
    <message>
        <source>Another item was just written to it; open &quot;Other Tags…&quot; again to change this one.</source>
        <translation>Eben wurde ein anderes Element in sie geschrieben; öffnen Sie „Weitere Tags…“ erneut, um dieses zu ändern.</translation>
    </message>
    <message>
        <source>%1 is removed from 1 file. Save anyway?</source>
        <extracomment>%1 is the item&apos;s name (&quot;Date&quot;).</extracomment>
        <translation>%1 wird aus 1 Datei entfernt. Trotzdem speichern?</translation>
    </message>
    <message numerus="yes">
        <source>%1 is removed from %Ln files. Save anyway?</source>
        <extracomment>%1 is the item&apos;s name (&quot;Date&quot;), %Ln the number of files that lose its value.</extracomment>
        <translation>
            <numerusform>%1 wird aus %Ln Datei entfernt. Trotzdem speichern?</numerusform>
            <numerusform>%1 wird aus %Ln Dateien entfernt. Trotzdem speichern?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>it is damaged (%1)</source>
        <translation>sie ist beschädigt (%1)</translation>
    </message>
    <message>
        <source>no header</source>
        <translation>kein Kopf</translation>
    </message>
    <message>
        <source>records after its end</source>
        <translation>Einträge nach ihrem Ende</translation>
    </message>
    <message>
        <source>two headers</source>
        <translation>zwei Köpfe</translation>
    </message>
    <message>
        <source>bad header</source>
        <translation>fehlerhafter Kopf</translation>
    </message>
    <message>
        <source>too many items</source>
        <translation>zu viele Einträge</translation>
    </message>
    <message>
        <source>bad file record</source>
        <translation>fehlerhafter Dateieintrag</translation>
    </message>
    <message>
        <source>files missing</source>
        <translation>Dateien fehlen</translation>
    </message>
    <message>
        <source>bad outcome record</source>
        <translation>fehlerhafter Ergebniseintrag</translation>
    </message>
    <message>
        <source>bad end record</source>
        <translation>fehlerhafter Endeintrag</translation>
    </message>
    <message>
        <source>unknown record</source>
        <translation>unbekannter Eintrag</translation>
    </message>
    <message>
        <source>it is not a journal of this program</source>
        <translation>sie ist kein Journal dieses Programms</translation>
    </message>
    <message>
        <source>cut short</source>
        <translation>abgeschnitten</translation>
    </message>
    <message>
        <source>its format (version %1) is not known</source>
        <translation>ihr Format (Version %1) ist unbekannt</translation>
    </message>
    <message>
        <source>a record is too large</source>
        <translation>ein Eintrag ist zu groß</translation>
    </message>
    <message>
        <source>checksum mismatch</source>
        <translation>Prüfsumme stimmt nicht</translation>
    </message>
    <message>
        <source>This save cannot be undone: its journal cannot be written (%1).</source>
        <translation>Dieses Speichern kann nicht rückgängig gemacht werden: sein Journal kann nicht geschrieben werden (%1).</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be made.</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Skipped journal &quot;%1&quot;: %2.</source>
        <translation>Journal „%1“ übergangen: %2.</translation>
    </message>
    <message>
        <source>its name is not one of ours</source>
        <translation>ihr Name ist keiner von unseren</translation>
    </message>
    <message>
        <source>its name and contents disagree</source>
        <translation>ihr Name und ihr Inhalt passen nicht zusammen</translation>
    </message>
    <message>
        <source>the tags of &quot;%1&quot; are larger than a journal holds</source>
        <translation>die Tags von „%1“ sind größer, als ein Journal fasst</translation>
    </message>
    <message>
        <source>its journal cannot be written (%1)</source>
        <translation>sein Journal kann nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>Cannot read journal &quot;%1&quot;: %2</source>
        <translation>Journal „%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it holds %1 tag fields, more than this program knows</source>
        <translation>sie enthält %1 Tag-Felder, mehr als dieses Programm kennt</translation>
    </message>
    <message>
        <source>it keeps files of a kind this program does not know (kind %1)</source>
        <translation>sie hält Dateien einer Art fest, die dieses Programm nicht kennt (Art %1)</translation>
    </message>
    <message>
        <source>a record&apos;s length is damaged</source>
        <translation>die Länge eines Eintrags ist beschädigt</translation>
    </message>
    <message>
        <source>The batch stopped after the files in hand: its journal could no longer be written (%1). The files it wrote can still be undone; an undo tells those whose outcome the journal lacks by their tags.</source>
        <translation>Der Lauf hat nach den Dateien in Arbeit angehalten: sein Journal konnte nicht mehr geschrieben werden (%1). Die geschriebenen Dateien lassen sich weiterhin rückgängig machen; wo dem Journal ihr Ergebnis fehlt, erkennt das Rückgängigmachen sie an ihren Tags.</translation>
    </message>
    <message>
        <source>The journal folder &quot;%1&quot; is locked by another program of ours.</source>
        <translation>Der Journalordner &quot;%1&quot; ist von einem anderen unserer Programme gesperrt.</translation>
    </message>
    <message>
        <source>The journal folder &quot;%1&quot; cannot be written: %2.</source>
        <translation>Der Journalordner &quot;%1&quot; kann nicht beschrieben werden: %2.</translation>
    </message>
    <message>
        <source>its lock file cannot be made</source>
        <translation>seine Sperrdatei kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Delete the undo history of 1 batch?</source>
        <translation>Den Rückgängig-Verlauf von 1 Lauf löschen?</translation>
    </message>
    <message>
        <source>Delete the undo history of %1 batches?</source>
        <translation>Den Rückgängig-Verlauf von %1 Läufen löschen?</translation>
    </message>
    <message>
        <source>old names given back</source>
        <translation>alte Namen zurückgegeben</translation>
    </message>
    <message>
        <source>new names given again</source>
        <translation>neue Namen erneut vergeben</translation>
    </message>
    <message>
        <source>Renaming files...</source>
        <translation>Dateien werden umbenannt...</translation>
    </message>
    <message>
        <source>the new name of &quot;%1&quot; is longer than a journal holds</source>
        <translation>der neue Name von „%1“ ist länger, als ein Journal fasst</translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>%1 stands twice in the pattern; each field can take only one piece of the name.</source>
        <translation>%1 steht zweimal im Muster; jedes Feld kann nur ein Stück des Namens aufnehmen.</translation>
    </message>
    <message>
        <source>%1 is a range; a pattern takes whole pieces of the name, without ranges.</source>
        <translation>%1 ist ein Bereich; ein Muster nimmt ganze Stücke des Namens auf, ohne Bereiche.</translation>
    </message>
    <message>
        <source>%1 cannot stand in a pattern: it takes the fields&apos; values from the name, not the name, counter or old value.</source>
        <translation>%1 kann nicht in einem Muster stehen: Es nimmt die Werte der Felder aus dem Namen, nicht den Namen, den Zähler oder den alten Wert.</translation>
    </message>
    <message>
        <source>%1 is no token. Use {Title}, {Author}, {Copyright}, {Comment}, {Category}, {Genre} or {*}.</source>
        <translation>%1 ist kein Platzhalter. Verwenden Sie {Title}, {Author}, {Copyright}, {Comment}, {Category}, {Genre} oder {*}.</translation>
    </message>
    <message>
        <source>The pattern is empty.</source>
        <translation>Das Muster ist leer.</translation>
    </message>
    <message>
        <source>The &quot;{&quot; at position %1 opens no token: it is never closed by &quot;}&quot;.</source>
        <translation>Die „{“ an Stelle %1 öffnet keinen Platzhalter: Sie wird nie durch „}“ geschlossen.</translation>
    </message>
    <message>
        <source>%1 follows another token directly: put some text between two tokens, so that the name says where one ends.</source>
        <translation>%1 folgt direkt auf einen anderen Platzhalter: Setzen Sie Text zwischen zwei Platzhalter, damit der Name zeigt, wo einer endet.</translation>
    </message>
    <message>
        <source>The pattern holds no field token such as {Title}.</source>
        <translation>Das Muster enthält keinen Feld-Platzhalter wie {Title}.</translation>
    </message>
    <message>
        <source>Its name &quot;%1&quot; does not match the pattern; the file was not changed.</source>
        <translation>Ihr Name „%1“ passt nicht zum Muster; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>Its name is not valid text (UTF-8), so no tag can take a value from it; the file was not changed.</source>
        <translation>Ihr Name ist kein gültiger Text (UTF-8), daher kann kein Tag einen Wert daraus erhalten; die Datei wurde nicht geändert.</translation>
    </message>
</context>
<context>
    <name>PlatformTerminal</name>
    <message>
        <source>signal %1</source>
        <translation>Signal %1</translation>
    </message>
</context>
<context>
    <name>ReadEncodingSetting</name>
    <message>
        <source>The setting &quot;Read Encoding&quot; is &quot;%1&quot;, which names no code page tags are read in; tags without a code page of their own are read as windows-1252.</source>
        <extracomment>%1 is the stored value; keep &quot;Read Encoding&quot; and &quot;windows-1252&quot;.</extracomment>
        <translation>Die Einstellung &quot;Read Encoding&quot; ist &quot;%1&quot;, keine der Codepages, in denen Tags gelesen werden; Tags ohne eigene Codepage werden als windows-1252 gelesen.</translation>
    </message>
    <message>
        <source>The setting &quot;Read Encoding&quot; is &quot;%1&quot;, a code page this system cannot convert; tags without a code page of their own are read as windows-1252.</source>
        <extracomment>%1 is the stored value; keep &quot;Read Encoding&quot; and &quot;windows-1252&quot;.</extracomment>
        <translation>Die Einstellung &quot;Read Encoding&quot; ist &quot;%1&quot;, eine Codepage, die dieses System nicht umwandeln kann; Tags ohne eigene Codepage werden als windows-1252 gelesen.</translation>
    </message>
</context>
<context>
    <name>RenamePlan</name>
    <message>
        <source>The template gives it an empty name; the file was not renamed.</source>
        <translation>Die Vorlage ergibt einen leeren Namen; die Datei wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>Its new name would be %1 bytes long, more than the %2 a name may have; the file was not renamed.</source>
        <translation>Ihr neuer Name wäre %1 Bytes lang, mehr als die %2, die ein Name haben darf; die Datei wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>Its new name &quot;%1&quot; is also the new name of %2 (or differs only in letter case); no file of the batch was given it.</source>
        <translation>Ihr neuer Name „%1“ ist auch der neue Name von %2 (oder unterscheidet sich nur in Groß-/Kleinschreibung); keine Datei des Laufs hat ihn erhalten.</translation>
    </message>
    <message>
        <source>Its new name &quot;%1&quot; is the name of %2 (or differs from it only in letter case); a rename never replaces a file.</source>
        <translation>Ihr neuer Name „%1“ ist der Name von %2 (oder unterscheidet sich davon nur in Groß-/Kleinschreibung); ein Umbenennen ersetzt nie eine Datei.</translation>
    </message>
    <message>
        <source>Its new name &quot;%1&quot; cannot be looked at (%2); the file was not renamed.</source>
        <translation>Ihr neuer Name „%1“ lässt sich nicht prüfen (%2); die Datei wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>It cannot be looked at (%1); the file was not renamed.</source>
        <translation>Sie lässt sich nicht prüfen (%1); die Datei wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; exists already; a rename never replaces a file.</source>
        <translation>„%1“ gibt es bereits; ein Umbenennen ersetzt nie eine Datei.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is already another name of this file (a hard link); the file was not renamed.</source>
        <translation>„%1“ ist bereits ein weiterer Name dieser Datei (ein harter Link); die Datei wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; may be another name of this file (it has hard links); the file was not renamed.</source>
        <translation>„%1“ ist womöglich ein weiterer Name dieser Datei (sie hat harte Links); die Datei wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>Its tags could not be read.</source>
        <translation>Ihre Tags konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Its name is not valid text (UTF-8), so {F} cannot put it into a new name; the file was not renamed.</source>
        <translation>Ihr Name ist kein gültiger Text (UTF-8), daher kann {F} ihn nicht in einen neuen Namen setzen; die Datei wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source> and 1 more file</source>
        <translation> und 1 weitere Datei</translation>
    </message>
    <message numerus="yes">
        <source> and %n more files</source>
        <translation>
            <numerusform> und %n weitere Datei</numerusform>
            <numerusform> und %n weitere Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RenameRows</name>
    <message>
        <source>The file&apos;s tags were not read.</source>
        <translation>Die Tags der Datei wurden nicht gelesen.</translation>
    </message>
    <message>
        <source>1 file was not reached: the renaming was stopped.</source>
        <extracomment>The user stopped the renaming before these files.</extracomment>
        <translation>1 Datei wurde nicht erreicht: das Umbenennen wurde angehalten.</translation>
    </message>
    <message>
        <source>%1 files were not reached: the renaming was stopped.</source>
        <translation>%1 Dateien wurden nicht erreicht: das Umbenennen wurde angehalten.</translation>
    </message>
    <message>
        <source>These files keep their old names:</source>
        <translation>Diese Dateien behalten ihre alten Namen:</translation>
    </message>
</context>
<context>
    <name>RenameStep</name>
    <message>
        <source>The name &quot;%1&quot; is taken by another file, which is left as it is; the file was not renamed.</source>
        <translation>Der Name „%1“ gehört einer anderen Datei, die bleibt, wie sie ist; die Datei wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>The file could not be given the name &quot;%1&quot; (%2); it was not renamed.</source>
        <translation>Die Datei konnte den Namen „%1“ nicht erhalten (%2); sie wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>This file system cannot rename a file without the risk of replacing another one; the file was not renamed.</source>
        <translation>Dieses Dateisystem kann eine Datei nicht umbenennen, ohne zu riskieren, eine andere zu ersetzen; die Datei wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>The file was given the second name &quot;%1&quot;, but its name &quot;%2&quot; could not be removed (%3).</source>
        <translation>Die Datei erhielt den zweiten Namen „%1“, aber ihr Name „%2“ konnte nicht entfernt werden (%3).</translation>
    </message>
    <message>
        <source>Stopped while waiting for the file to be free; it was not renamed.</source>
        <translation>Beim Warten auf die Freigabe der Datei angehalten; sie wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>The file was changed by another program after it was read; it was not renamed.</source>
        <translation>Die Datei wurde nach dem Lesen von einem anderen Programm geändert; sie wurde nicht umbenannt.</translation>
    </message>
    <message>
        <source>The file&apos;s tag lists could not be read; it was not renamed.</source>
        <translation>Die Tag-Listen der Datei konnten nicht gelesen werden; sie wurde nicht umbenannt.</translation>
    </message>
</context>
<context>
    <name>RenameTemplate</name>
    <message>
        <source>The template is empty.</source>
        <translation>Die Vorlage ist leer.</translation>
    </message>
    <message>
        <source>The template holds &quot;/&quot; or &quot;\&quot;: a new name cannot leave the folder of its file.</source>
        <translation>Die Vorlage enthält „/“ oder „\“: Ein neuer Name kann den Ordner seiner Datei nicht verlassen.</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>The tags were read.</source>
        <translation>Die Tags wurden gelesen.</translation>
    </message>
    <message>
        <source>The file is damaged or cut short after its tags; its tags were read whole.</source>
        <translation>Die Datei ist hinter ihren Tags beschädigt oder abgeschnitten; ihre Tags wurden vollständig gelesen.</translation>
    </message>
    <message>
        <source>The file&apos;s tag list is damaged or cannot be reached, so its tags cannot be shown.</source>
        <translation>Die Tag-Liste der Datei ist beschädigt oder nicht erreichbar; ihre Tags können daher nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>The tags were saved.</source>
        <translation>Die Tags wurden gespeichert.</translation>
    </message>
    <message>
        <source>The file already has these tags; it was not changed.</source>
        <translation>Die Datei hat diese Tags bereits; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>This is a folder or device, not a video file.</source>
        <translation>Dies ist ein Ordner oder Gerät, keine Videodatei.</translation>
    </message>
    <message>
        <source>This is not an AVI video file.</source>
        <translation>Dies ist keine AVI-Videodatei.</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>Die Datei konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file is read-only or write-protected; it was not changed.</source>
        <translation>Die Datei ist schreibgeschützt; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The file&apos;s structure is damaged (a part runs past its end); it was not changed.</source>
        <translation>Die Struktur der Datei ist beschädigt (ein Teil reicht über ihr Ende hinaus); sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The file was not finished by the program that recorded it; it was not changed.</source>
        <translation>Die Datei wurde von dem Programm, das sie aufgenommen hat, nicht abgeschlossen; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The tags need more room than the file has, and the file has several hard links that a rewrite would separate; it was not changed.</source>
        <translation>Die Tags brauchen mehr Platz, als die Datei bietet, und die Datei hat mehrere harte Links, die beim Neuschreiben getrennt würden; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>There is not enough free disk space to make room for the tags; the file was not changed.</source>
        <translation>Es ist nicht genug freier Speicherplatz vorhanden, um Platz für die Tags zu schaffen; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The file is too large to make room for the tags in it; it was not changed.</source>
        <translation>Die Datei ist zu groß, um darin Platz für die Tags zu schaffen; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>Another program changed the file while the tags were being saved; it was not changed.</source>
        <translation>Ein anderes Programm hat die Datei geändert, während die Tags gespeichert wurden; die Tags wurden nicht geschrieben.</translation>
    </message>
    <message>
        <source>The file was changed by another program after its tags were read, so the new values may be based on tags it no longer has; it was not written. Read it again and repeat the edit.</source>
        <translation>Die Datei wurde von einem anderen Programm geändert, nachdem ihre Tags gelesen wurden; die neuen Werte beruhen daher womöglich auf Tags, die sie nicht mehr hat. Sie wurde nicht geschrieben. Lesen Sie sie erneut ein und wiederholen Sie die Bearbeitung.</translation>
    </message>
    <message>
        <source>The tags need more room than the file has, and making room needs a new file in its folder, which may not be written to; the file was not changed.</source>
        <translation>Die Tags brauchen mehr Platz, als die Datei bietet, und dafür wäre eine neue Datei in ihrem Ordner nötig, in den nicht geschrieben werden darf; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The tags need more room than the file has, and the name of the copy that makes room would be too long for the file system; the file was not changed.</source>
        <translation>Die Tags brauchen mehr Platz, als die Datei bietet, und der Name der Kopie, die den Platz schafft, wäre für das Dateisystem zu lang; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>Making room for the tags would pass the largest file size allowed here; the file was not changed.</source>
        <translation>Um Platz für die Tags zu schaffen, müsste die Datei größer werden, als es hier erlaubt ist; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The tags need more room than the file has, and the copy that makes room could not keep the file&apos;s owner, group or extended attributes; the file was not changed.</source>
        <translation>Die Tags brauchen mehr Platz, als die Datei bietet, und die Kopie, die den Platz schafft, konnte Eigentümer, Gruppe oder erweiterte Attribute der Datei nicht übernehmen; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>No new values could be worked out for this file; it was not changed.</source>
        <translation>Für diese Datei ließen sich keine neuen Werte ermitteln; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>Stopped while waiting for the file to be free; it was not changed.</source>
        <translation>Beim Warten auf die Freigabe der Datei abgebrochen; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>Writing to the disk failed; the file was left as it was.</source>
        <translation>Das Schreiben auf den Datenträger ist fehlgeschlagen; die Datei blieb, wie sie war.</translation>
    </message>
    <message>
        <source>Writing to the disk failed and the file could not be put back exactly as it was; the video is intact and each tag has its old or its new value.</source>
        <translation>Das Schreiben auf den Datenträger ist fehlgeschlagen, und die Datei ließ sich nicht genau wiederherstellen; das Video ist unversehrt, und jedes Tag hat seinen alten oder seinen neuen Wert.</translation>
    </message>
    <message>
        <source>Unknown error.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
    <message>
        <source>The file has no media data list; it was not changed.</source>
        <translation>Die Datei hat keine Liste mit Mediendaten; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The file&apos;s tag list is damaged; it was not changed.</source>
        <translation>Die Tag-Liste der Datei ist beschädigt; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The rewritten file did not pass its check; the file was left as it was.</source>
        <translation>Die neu geschriebene Datei hat die Prüfung nicht bestanden; die Datei blieb, wie sie war.</translation>
    </message>
    <message>
        <source>The new tags are too large to store: a file&apos;s tag list holds at most 16 MiB. The file was not changed.</source>
        <translation>Die neuen Tags sind zu groß: Die Tag-Liste einer Datei fasst höchstens 16 MiB. Die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>an index lies outside the file</source>
        <translation>ein Index liegt außerhalb der Datei</translation>
    </message>
    <message>
        <source>the index is too large</source>
        <translation>der Index ist zu groß</translation>
    </message>
    <message>
        <source>a stream index header is too short</source>
        <translation>ein Stream-Index-Kopf ist zu kurz</translation>
    </message>
    <message>
        <source>a stream index has an unknown form</source>
        <translation>ein Stream-Index hat eine unbekannte Form</translation>
    </message>
    <message>
        <source>a stream index lists more entries than it holds</source>
        <translation>ein Stream-Index nennt mehr Einträge, als er enthält</translation>
    </message>
    <message>
        <source>a stream index points outside the file</source>
        <translation>ein Stream-Index zeigt auf eine Stelle außerhalb der Datei</translation>
    </message>
    <message>
        <source>a stream index does not point at a standard index</source>
        <translation>ein Stream-Index zeigt nicht auf einen Standard-Index</translation>
    </message>
    <message>
        <source>a standard index is too short</source>
        <translation>ein Standard-Index ist zu kurz</translation>
    </message>
    <message>
        <source>a standard index has an unknown form</source>
        <translation>ein Standard-Index hat eine unbekannte Form</translation>
    </message>
    <message>
        <source>a standard index lists more entries than it holds</source>
        <translation>ein Standard-Index nennt mehr Einträge, als er enthält</translation>
    </message>
    <message>
        <source>a standard index entry does not point at its data</source>
        <translation>ein Eintrag eines Standard-Index zeigt nicht auf seine Daten</translation>
    </message>
    <message>
        <source>a standard index spans the tag region</source>
        <translation>ein Standard-Index überdeckt den Bereich der Tags</translation>
    </message>
    <message>
        <source>the file has no media list</source>
        <translation>die Datei hat keine Medienliste</translation>
    </message>
    <message>
        <source>the legacy index does not point at the media data</source>
        <translation>der alte Index zeigt nicht auf die Mediendaten</translation>
    </message>
    <message>
        <source>a legacy index entry does not point at its data</source>
        <translation>ein Eintrag des alten Index zeigt nicht auf seine Daten</translation>
    </message>
    <message>
        <source>The file&apos;s index is damaged (%1); it was not changed.</source>
        <translation>Der Index der Datei ist beschädigt (%1); sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The file&apos;s header lists are nested too deeply to be read; it was not changed.</source>
        <translation>Die Kopflisten der Datei sind zu tief verschachtelt, um gelesen zu werden; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The file has too many parts to read them all, so its tags cannot be shown; it was not changed.</source>
        <translation>Die Datei hat zu viele Teile, um alle zu lesen, daher können ihre Tags nicht angezeigt werden; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The file&apos;s header list overlaps its media data, so tags cannot be saved in it safely; it was not changed.</source>
        <translation>Die Kopfliste der Datei überlappt ihre Mediendaten, daher können Tags nicht sicher in ihr gespeichert werden; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The file has bytes after its end that belong to no part of it, so it cannot be given more room for tags; it was not changed.</source>
        <translation>Die Datei hat hinter ihrem Ende Bytes, die zu keinem ihrer Teile gehören, daher kann ihr kein weiterer Platz für Tags gegeben werden; sie wurde nicht geändert.</translation>
    </message>
    <message>
        <source>A new value has characters that the chosen text encoding (Windows-1252) cannot hold; the file was not changed.</source>
        <translation>Ein neuer Wert enthält Zeichen, die die gewählte Textkodierung (Windows-1252) nicht fassen kann; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>One of the six tags was given as another item, which is not allowed; the file was not changed.</source>
        <translation>Eines der sechs Tags wurde als anderer Eintrag angegeben, was nicht erlaubt ist; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>An item the file keeps (%1) cannot be written in the chosen text encoding without loss; the file was not changed.</source>
        <translation>Ein Eintrag, den die Datei behält (%1), kann nicht ohne Verlust in der gewählten Textkodierung geschrieben werden; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>An item the file keeps (%1) is not valid text in the code page it is read with, so it cannot be written again without loss; the file was not changed.</source>
        <translation>Ein Eintrag, den die Datei behält (%1), ist in der Codepage, mit der er gelesen wird, kein gültiger Text und kann daher nicht ohne Verlust neu geschrieben werden; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The file&apos;s tags are in a code page that this system cannot convert (%1); the file was not changed.</source>
        <translation>Die Tags der Datei sind in einer Codepage, die dieses System nicht umwandeln kann (%1); die Datei wurde nicht geändert.</translation>
    </message>
</context>
<context>
    <name>TableExport</name>
    <message>
        <source>Reading tags...</source>
        <translation>Tags werden gelesen...</translation>
    </message>
    <message>
        <source>The file&apos;s name is not valid text (UTF-8), so a table cannot name it; it was left out.</source>
        <translation>Der Name der Datei ist kein gültiger Text (UTF-8), daher kann eine Tabelle sie nicht nennen; sie wurde ausgelassen.</translation>
    </message>
</context>
<context>
    <name>TagEncodingSetting</name>
    <message>
        <source>The setting &quot;Tag Encoding&quot; is &quot;%1&quot;, which is neither &quot;UTF-8&quot; nor &quot;Windows-1252&quot;; tags are written in UTF-8.</source>
        <extracomment>%1 is the stored value; keep &quot;Tag Encoding&quot;, &quot;UTF-8&quot; and &quot;Windows-1252&quot;.</extracomment>
        <translation>Die Einstellung &quot;Tag Encoding&quot; ist &quot;%1&quot;, also weder &quot;UTF-8&quot; noch &quot;Windows-1252&quot;; Tags werden in UTF-8 geschrieben.</translation>
    </message>
</context>
<context>
    <name>TagMerge</name>
    <message>
        <source>Reading tags...</source>
        <translation>Tags werden gelesen...</translation>
    </message>
</context>
<context>
    <name>TagReport</name>
    <message>
        <source>File</source>
        <extracomment>Heading of the table&apos;s first column: the file whose tags the row shows.</extracomment>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>TagTable</name>
    <message>
        <source>the table is empty; it needs a header row that names the columns: %1</source>
        <translation>die Tabelle ist leer; sie braucht eine Kopfzeile, die die Spalten nennt: %1</translation>
    </message>
    <message>
        <source>unknown column &quot;%1&quot;; the columns are %2</source>
        <translation>unbekannte Spalte „%1“; die Spalten sind %2</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; appears twice</source>
        <translation>die Spalte „%1“ kommt zweimal vor</translation>
    </message>
    <message>
        <source>the header row has no File column; the columns are %1</source>
        <translation>die Kopfzeile hat keine Spalte File; die Spalten sind %1</translation>
    </message>
    <message>
        <source>%1 cells where the header row has %2</source>
        <translation>%1 Zellen, wo die Kopfzeile %2 hat</translation>
    </message>
    <message>
        <source>the JSON is not valid: %1</source>
        <translation>das JSON ist ungültig: %1</translation>
    </message>
    <message>
        <source>a JSON table is an array of objects, as show --json prints it</source>
        <translation>eine JSON-Tabelle ist ein Array von Objekten, wie show --json es ausgibt</translation>
    </message>
    <message>
        <source>an entry that is not an object; each file is an object with &quot;file&quot; and its tags</source>
        <translation>ein Eintrag, der kein Objekt ist; jede Datei ist ein Objekt mit &quot;file&quot; und ihren Tags</translation>
    </message>
    <message>
        <source>unknown key &quot;%1&quot;; the keys are %2</source>
        <translation>unbekannter Schlüssel „%1“; die Schlüssel sind %2</translation>
    </message>
    <message>
        <source>the value of &quot;%1&quot; is not a text in quotes</source>
        <translation>der Wert von „%1“ ist kein Text in Anführungszeichen</translation>
    </message>
    <message>
        <source>an entry without &quot;file&quot;</source>
        <translation>ein Eintrag ohne &quot;file&quot;</translation>
    </message>
    <message>
        <source>a cell holds a NUL character, which a tag cannot hold</source>
        <translation>eine Zelle enthält ein NUL-Zeichen, das kein Tag fassen kann</translation>
    </message>
    <message>
        <source>the key &quot;%1&quot; appears twice in one entry</source>
        <translation>der Schlüssel „%1“ kommt in einem Eintrag zweimal vor</translation>
    </message>
    <message>
        <source>the table says the file could not be read (%1); the row holds no tags to write</source>
        <translation>laut der Tabelle konnte die Datei nicht gelesen werden (%1); die Zeile enthält keine Tags zum Schreiben</translation>
    </message>
    <message>
        <source>the file&apos;s name is not valid text (UTF-8), so a table cannot name it</source>
        <translation>der Name der Datei ist kein gültiger Text (UTF-8), daher kann eine Tabelle sie nicht nennen</translation>
    </message>
    <message>
        <source>the value of &quot;%1&quot; holds \u%2, one half of a surrogate pair without the other, which is no character</source>
        <translation>der Wert von „%1“ enthält \u%2, eine Hälfte eines Surrogatpaars ohne die andere, die kein Zeichen ist</translation>
    </message>
    <message>
        <source>%1 and other INFO items by name or by an id of four characters (such as Date or ICRD)</source>
        <extracomment>%1 lists the columns File, Title, Author, ...</extracomment>
        <translation>%1 und andere INFO-Einträge mit Namen oder einer Kennung aus vier Zeichen (etwa Date oder ICRD)</translation>
    </message>
    <message>
        <source>the key &quot;%1&quot; of &quot;items&quot; is no item id; an id has four characters, such as ICRD</source>
        <translation>der Schlüssel „%1“ von „items“ ist keine Kennung eines Eintrags; eine Kennung hat vier Zeichen, etwa ICRD</translation>
    </message>
    <message>
        <source>the item &quot;%1&quot; is the %2; give it as &quot;%3&quot;</source>
        <translation>der Eintrag „%1“ ist das Feld %2; geben Sie ihn als „%3“ an</translation>
    </message>
    <message>
        <source>the value of &quot;items&quot; is not an object of item ids and their texts</source>
        <translation>der Wert von „items“ ist kein Objekt aus Kennungen von Einträgen und ihren Texten</translation>
    </message>
</context>
<context>
    <name>TemplateEngine</name>
    <message>
        <source>Its name is not valid text (UTF-8), so {F} cannot put it into a tag; the file was not changed.</source>
        <translation>Ihr Name ist kein gültiger Text (UTF-8), daher kann {F} ihn nicht in ein Tag schreiben; die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The template of %1 could make a value longer than a tag can hold (16 MiB); the file was not changed.</source>
        <translation>Die Vorlage für %1 könnte einen Wert ergeben, der länger ist, als ein Tag fassen kann (16 MiB); die Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>There was not enough memory to work out the new values; the file was not changed.</source>
        <translation>Der Arbeitsspeicher reichte nicht aus, um die neuen Werte zu ermitteln; die Datei wurde nicht geändert.</translation>
    </message>
</context>
<context>
    <name>TokenLabels</name>
    <message>
        <source>{F} Filename</source>
        <extracomment>Keep the token in braces; the words say what it inserts.</extracomment>
        <translation>{F} Dateiname</translation>
    </message>
    <message>
        <source>{F#-#} Filename Range</source>
        <translation>{F#-#} Namensbereich</translation>
    </message>
    <message>
        <source>{N} Old filed name</source>
        <translation>{N} Alter Wert</translation>
    </message>
    <message>
        <source>{N#-#} Range</source>
        <translation>{N#-#} Bereich</translation>
    </message>
    <message>
        <source>{C} Counter</source>
        <translation>{C} Zähler</translation>
    </message>
</context>
<context>
    <name>Undo</name>
    <message>
        <source>There is no batch %1 in the history.</source>
        <translation>Im Verlauf gibt es keinen Lauf %1.</translation>
    </message>
    <message>
        <source>Batch %1 is an undo or redo of batch %2; undo or redo that one.</source>
        <translation>Lauf %1 nimmt Lauf %2 zurück oder wiederholt ihn; nehmen Sie jenen zurück oder wiederholen Sie ihn.</translation>
    </message>
    <message>
        <source>Batch %1 is already undone.</source>
        <translation>Lauf %1 ist bereits rückgängig gemacht.</translation>
    </message>
    <message>
        <source>Batch %1 is not undone.</source>
        <translation>Lauf %1 ist nicht rückgängig gemacht.</translation>
    </message>
    <message>
        <source>There is no save to undo.</source>
        <translation>Es gibt kein Speichern, das rückgängig gemacht werden kann.</translation>
    </message>
    <message>
        <source>There is no undo to redo.</source>
        <translation>Es gibt nichts Rückgängiggemachtes zu wiederholen.</translation>
    </message>
    <message>
        <source>It was changed after the batch wrote it; it is left as it is.</source>
        <translation>Sie wurde geändert, nachdem der Lauf sie schrieb; sie bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>Undo stops at a newer journal it cannot read, which may hold a later save: %1 To undo an older batch all the same, name it by its number.</source>
        <translation>Rückgängig hält an einem neueren Journal an, das es nicht lesen kann und das ein späteres Speichern enthalten kann: %1 Um trotzdem einen älteren Lauf rückgängig zu machen, nennen Sie ihn mit seiner Nummer.</translation>
    </message>
    <message>
        <source>Batch %1 is still being written by another program of ours; try again when it has ended.</source>
        <translation>Lauf %1 wird noch von einem anderen unserer Programme geschrieben; versuchen Sie es erneut, wenn er beendet ist.</translation>
    </message>
    <message>
        <source>Batch %1 is being undone or redone by another program of ours (batch %2); try again when that has ended.</source>
        <translation>Lauf %1 wird gerade von einem anderen unserer Programme rückgängig gemacht oder wiederholt (Lauf %2); versuchen Sie es erneut, wenn das beendet ist.</translation>
    </message>
    <message>
        <source>The file no longer has its new name &quot;%1&quot; nor its old name &quot;%2&quot;; it is left alone.</source>
        <translation>Die Datei hat weder ihren neuen Namen „%1“ noch ihren alten Namen „%2“; sie bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>It is not known which file it was.</source>
        <translation>Es ist nicht bekannt, welche Datei es war.</translation>
    </message>
</context>
<context>
    <name>UndoQuestion</name>
    <message>
        <source>Undo the import of %1?</source>
        <translation>Den Import vom %1 rückgängig machen?</translation>
    </message>
    <message>
        <source>Undo the undo of %1?</source>
        <translation>Das Rückgängigmachen vom %1 rückgängig machen?</translation>
    </message>
    <message>
        <source>Undo the redo of %1?</source>
        <translation>Das Wiederherstellen vom %1 rückgängig machen?</translation>
    </message>
    <message>
        <source>Undo the save of %1?</source>
        <translation>Das Speichern vom %1 rückgängig machen?</translation>
    </message>
    <message>
        <source>No file can be given its tags back.</source>
        <translation>Keine Datei kann ihre Tags zurückbekommen.</translation>
    </message>
    <message>
        <source>These files get their old tags back:</source>
        <translation>Diese Dateien bekommen ihre alten Tags zurück:</translation>
    </message>
    <message>
        <source>and 1 more file</source>
        <translation>und 1 weitere Datei</translation>
    </message>
    <message numerus="yes">
        <source>and %n more files</source>
        <translation>
            <numerusform>und %n weitere Datei</numerusform>
            <numerusform>und %n weitere Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>1 file gets back its old tag list, which reads the same.</source>
        <translation>1 Datei bekommt ihre alte Tag-Liste zurück, die sich gleich liest.</translation>
    </message>
    <message numerus="yes">
        <source>%n files get back their old tag lists, which read the same.</source>
        <translation>
            <numerusform>%n Datei bekommt ihre alte Tag-Liste zurück, die sich gleich liest.</numerusform>
            <numerusform>%n Dateien bekommen ihre alten Tag-Listen zurück, die sich gleich lesen.</numerusform>
        </translation>
    </message>
    <message>
        <source>These files are left alone:</source>
        <translation>Diese Dateien werden nicht angetastet:</translation>
    </message>
    <message>
        <source>%1 is removed from 1 file.</source>
        <extracomment>%1 is the name of a tag field (Title, Comment, ...).</extracomment>
        <translation>%1 wird aus 1 Datei entfernt.</translation>
    </message>
    <message numerus="yes">
        <source>%1 is removed from %n files.</source>
        <translation>
            <numerusform>%1 wird aus %n Datei entfernt.</numerusform>
            <numerusform>%1 wird aus %n Dateien entfernt.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 file of the batch cannot be accounted for: its journal was cut short before it named it.</source>
        <translation>1 Datei des Laufs kann nicht zugeordnet werden: sein Journal wurde abgeschnitten, bevor es sie nannte.</translation>
    </message>
    <message>
        <source>%1 files of the batch cannot be accounted for: its journal was cut short before it named them.</source>
        <translation>%1 Dateien des Laufs können nicht zugeordnet werden: sein Journal wurde abgeschnitten, bevor es sie nannte.</translation>
    </message>
    <message>
        <source>Undoing… %1 of %2</source>
        <extracomment>The first line of the undo&apos;s progress window: the file being given its old tags back, of how many.</extracomment>
        <translation>Wird rückgängig gemacht… %1 von %2</translation>
    </message>
    <message>
        <source>Nothing was written: %1.</source>
        <translation>Nichts wurde geschrieben: %1.</translation>
    </message>
    <message>
        <source>Some files did not get their old tags back:</source>
        <translation>Einige Dateien haben ihre alten Tags nicht zurückbekommen:</translation>
    </message>
    <message>
        <source>Undo the renaming of %1?</source>
        <translation>Die Umbenennung vom %1 rückgängig machen?</translation>
    </message>
    <message>
        <source>Some files did not get their old names back:</source>
        <translation>Einige Dateien haben ihre alten Namen nicht zurückbekommen:</translation>
    </message>
    <message>
        <source>No file can be given its name back.</source>
        <translation>Keine Datei kann ihren Namen zurückbekommen.</translation>
    </message>
    <message>
        <source>These files get their old names back:</source>
        <translation>Diese Dateien bekommen ihre alten Namen zurück:</translation>
    </message>
</context>
<context>
    <name>qm::browser::DirTreeModel</name>
    <message>
        <source>Computer</source>
        <extracomment>The top item of the folder tree, above the drives.</extracomment>
        <translation>Computer</translation>
    </message>
</context>
<context>
    <name>qm::editor::PreviewModel</name>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Written</source>
        <translation>Geschrieben</translation>
    </message>
    <message>
        <source>Cleared; it was: %1</source>
        <translation>Gelöscht; bisher: %1</translation>
    </message>
    <message>
        <source>New; it was empty</source>
        <translation>Neu; bisher leer</translation>
    </message>
    <message>
        <source>Changed; it was: %1</source>
        <translation>Geändert; bisher: %1</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Its new values were not worked out yet.</source>
        <translation>Ihre neuen Werte wurden noch nicht berechnet.</translation>
    </message>
</context>
</TS>

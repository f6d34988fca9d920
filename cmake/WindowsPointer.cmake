# The paragraph of the CD's licence index that leads from it to the Windows program's part.
set(windows_pointer "
Das Windows-Programm spieldex.exe
---------------------------------

Was spieldex.exe an fremden Bibliotheken enthält, mit Lizenzen, Quelltext und dem Weg, es
mit einer eigenen Qt neu zu binden, steht im Ordner Windows, Datei UEBERSICHT.txt.
")

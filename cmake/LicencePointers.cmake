# The paragraphs of the CD's licence index that lead from it to the parts of the programs
# that link their libraries in: the Windows program's and the CD's Linux program's.
set(windows_pointer "
Das Windows-Programm spieldex.exe
---------------------------------

Was spieldex.exe an fremden Bibliotheken enthält, mit Lizenzen, Quelltext und dem Weg, es
mit einer eigenen Qt neu zu binden, steht im Ordner Windows, Datei UEBERSICHT.txt.
")
set(linux_pointer "
Das Linux-Programm spieldex
---------------------------

Was spieldex an fremden Bibliotheken fest enthält, mit Lizenzen, Quelltext und dem Weg, es
mit einer eigenen Qt neu zu binden, steht im Ordner Linux, Datei UEBERSICHT.txt.
")

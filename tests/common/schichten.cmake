# The shared routines sit at the bottom of the layers: they include nothing of
# the platform, the libraries or the tools, no widget header, and link Qt Core
# only. Run with -DQUELLEN=<common folder> -DVERBINDUNGEN=<file listing the
# libraries the shared routines link, one a line>.
file(GLOB dateien ${QUELLEN}/*.h ${QUELLEN}/*.cpp)
set(fehler "")
foreach(datei ${dateien})
    file(STRINGS ${datei} zeilen REGEX "^[ \t]*#[ \t]*include")
    foreach(zeile ${zeilen})
        if(zeile MATCHES "\"(platform|lexaro|vindrel|tools)/"
           OR zeile MATCHES "<Q(Widget|Application|Dialog|ProgressDialog|MessageBox|Gui|tWidgets|tGui)"
           OR zeile MATCHES "<QtWidgets/|<QtGui/")
            string(APPEND fehler "${datei}: ${zeile}\n")
        endif()
    endforeach()
endforeach()
file(STRINGS ${VERBINDUNGEN} verbindungen)
foreach(bibliothek ${verbindungen})
    if(NOT bibliothek MATCHES "^(Qt6::Core|Tervani::Basis|Tervani::Common|basis|common)$")
        string(APPEND fehler "links ${bibliothek}\n")
    endif()
endforeach()
if(fehler)
    message(FATAL_ERROR "The shared routines reach above their layer:\n${fehler}")
endif()

// Process set-up of olmconv that differs by system: on Windows the command line is taken as UTF-8 from
// its wide form, a console shows olmconv's UTF-8 output, and Ctrl-Break and closing the console window stop
// a job the way Ctrl-C does. Elsewhere the arguments already are the bytes the user typed.
#pragma once

namespace korvale {

// Call first in main. On Windows, argv is replaced by UTF-8 copies of the arguments (kept for the life of
// the process) and the console's output code page is set to UTF-8.
void PrepareConsole(int& argc, char**& argv);

}  // namespace korvale

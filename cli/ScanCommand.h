// olmconv scan: prints the folder tree of an OLM archive, as text or JSON.
#pragma once

namespace korvale {

// argc/argv hold what follows the word "scan" (ARCHIVE and options). Returns the exit code:
// 0 done, 1 failed (message on stderr), 2 wrong usage.
int RunScanCommand(int argc, char** argv);

}  // namespace korvale

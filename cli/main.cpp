// olmconv entry point: parses the command line and runs the scan or convert job.
#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fputs("usage: olmconv scan ARCHIVE.olm [--json]\n", stderr);
    return 2;
}

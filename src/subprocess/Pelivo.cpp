// Pelivo: hands the process to the engine in the role its command line names and ends when that ends.
#include <QtWebEngineCore/private/qtwebenginecoreglobal_p.h>

int main(int argc, const char** argv)
{
    return QtWebEngineCore::processMain(argc, argv);
}

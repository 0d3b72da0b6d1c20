// The Firebird client library looks for the ICU libraries by trying to load every
// version it knows by name, "libicuuc.so.4" up to the one installed: some 470 failed
// dlopen calls, each searching the library folders and mapping and unmapping the
// loader's cache. In a process with threads every unmapping interrupts the other
// processor, and the whole search was a third of the start of a short command.
//
// The programs answer those calls here: a name of an ICU library that is not in any
// folder the loader searches fails at once; every other call goes to the system's
// dlopen unchanged. The executables export this symbol (see src/CMakeLists.txt), so the
// libraries loaded by the process, the Firebird client among them, reach it first.

#include <dirent.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

using TDlopen = void* (*)(const char*, int);

TDlopen DlopenDoSistema() {
    static const TDlopen real = reinterpret_cast<TDlopen>(dlsym(RTLD_NEXT, "dlopen"));
    return real;
}

bool EhNomeDaIcu(const char* nome) {
    return nome && std::strncmp(nome, "libicu", 6) == 0 && !std::strchr(nome, '/');
}

void ListaPasta(const std::string& pasta, std::set<std::string>& nomes) {
    if (pasta.empty())
        return;
    DIR* d = opendir(pasta.c_str());
    if (!d)
        return;
    while (const dirent* e = readdir(d))
        if (EhNomeDaIcu(e->d_name))
            nomes.insert(e->d_name);
    closedir(d);
}

// The ICU file names present in the folders the loader searches: LD_LIBRARY_PATH and
// the system's library folders (those listed in the loader's cache are among them).
const std::set<std::string>& NomesPresentes() {
    static std::set<std::string> nomes;
    static std::once_flag uma;
    std::call_once(uma, [] {
        if (const char* caminho = std::getenv("LD_LIBRARY_PATH")) {
            std::string resto(caminho);
            for (size_t inicio = 0; inicio <= resto.size();) {
                size_t fim = resto.find(':', inicio);
                if (fim == std::string::npos)
                    fim = resto.size();
                ListaPasta(resto.substr(inicio, fim - inicio), nomes);
                inicio = fim + 1;
            }
        }
        for (const char* pasta :
             {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib",
              "/usr/lib", "/usr/local/lib", "/lib/aarch64-linux-gnu", "/usr/lib/aarch64-linux-gnu"})
            ListaPasta(pasta, nomes);
    });
    return nomes;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void* dlopen(const char* arquivo, int modo) {
    const TDlopen real = DlopenDoSistema();
    if (!real)
        return nullptr; // no system dlopen (cannot happen with glibc)
    // Nothing found: an unknown layout of folders must not make ICU unusable.
    if (EhNomeDaIcu(arquivo) && !NomesPresentes().empty() && !NomesPresentes().count(arquivo)) {
        // A path that cannot exist fails at its first component without a search, and
        // leaves dlerror() a message for a caller that asks for one.
        return real((std::string("/dev/null/") + arquivo).c_str(), modo);
    }
    return real(arquivo, modo);
}

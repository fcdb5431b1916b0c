// libFuzzer target for the settings store's reader. Each input is a store
// file (the registry export text): it is decoded and parsed as the store
// loads it, each root key's tree is written out as the store saves it, and
// the checks are that what the store writes parses again and that writing
// the parsed copy gives the same text.
#include "base/common/RegistryHive.h"
#include "base/common/RegistryValue.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "check failed: %s\n", what);
        abort();
    }
}

using Trees = std::map<int32_t, std::unique_ptr<app::RegKeyNode>>;

// The trees of the sections, built as the store builds them.
Trees treesOf(const std::vector<app::RegSection>& sections)
{
    Trees trees;
    for (const app::RegSection& s : sections) {
        auto& root = trees[s.hkey];
        if (!root)
            root = std::make_unique<app::RegKeyNode>();
        app::RegKeyNode* node = root->ensurePath(s.path);
        for (const app::RegStoredValue& v : s.values)
            node->setValue(v);
    }
    return trees;
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text;
    if (!app::DecodeRegBytes(input, text))
        return 0;
    std::vector<app::RegSection> sections;
    QString why;
    if (!app::ParseRegText(text, sections, &why)) {
        check(!why.isEmpty(), "a refused file has no reason");
        return 0;
    }
    const Trees trees = treesOf(sections);
    for (const auto& [hkey, root] : trees) {
        const QString written = app::SerializeHive(hkey, *root);
        QString decoded;
        check(app::DecodeRegBytes(written.toUtf8(), decoded), "the written text does not decode");
        std::vector<app::RegSection> again;
        check(app::ParseRegText(decoded, again, &why), "the written text does not parse");
        const Trees reread = treesOf(again);
        const auto it = reread.find(hkey);
        const QString rewritten = it == reread.end() ? app::SerializeHive(hkey, app::RegKeyNode()) : app::SerializeHive(hkey, *it->second);
        check(rewritten == written, "writing the text read back changed it");
    }
    return 0;
}

/*
 * Builds ISO 9660 images, with Joliet names when the plan asks for them, from a DataPlan through
 * libisofs, and checks a written image against its source files. isoBackendUp starts the library
 * once, and each entry point calls it first. IsoBuild::create adds each plan entry under the image
 * root, recursing into folders, and makes a burn_source that streams the image; the IsoBuild owns
 * that source until takeSource hands it out. verifyIsoImage imports the written image, walks its
 * tree, compares names and counts with expand's view of the plan, then compares bytes by reading
 * the image file at each file's extents.
 */
#include "components/burner/IsoImage.h"

#include "components/burner/LibburnDrive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h>

namespace app::burn {

namespace {

QString isoError(int code)
{
    const char* text = iso_error_to_msg(code);
    // Falls back to the numeric code when libisofs has no text for it.
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("error %1").arg(code);
}

// Every file and folder below the plan's entries, by its path on the disc.
struct Expected {
    QMap<QString, QString> files;   // disc path -> source path
    QStringList dirs;               // disc paths of folders
};

// A folder entry adds itself and everything beneath it, named entry.name + '/' + the path relative
// to the source folder, so an entry "Photos" from a folder holding a/b.jpg yields folders Photos
// and Photos/a and the file Photos/a/b.jpg; hidden and system files are included.
Expected expand(const DataPlan& plan)
{
    Expected e;
    for (const DataEntry& entry : plan.entries) {
        if (!entry.isDir) {
            e.files.insert(entry.name, entry.sourcePath);
            continue;
        }
        e.dirs << entry.name;
        QDirIterator it(entry.sourcePath, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        const QDir base(entry.sourcePath);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo fi = it.fileInfo();
            const QString disc = entry.name + QLatin1Char('/') + base.relativeFilePath(path);
            // Links are skipped, and the iterator does not descend through them, so nothing behind
            // a linked folder is listed.
            if (fi.isSymLink())
                continue; // not followed into the image
            if (fi.isDir())
                e.dirs << disc;
            else if (fi.isFile())
                e.files.insert(disc, path);
        }
    }
    return e;
}

// Releases the imported image on every return path of verifyIsoImage.
struct ImageReader {
    IsoImage* image = nullptr;
    ~ImageReader()
    {
        if (image)
            iso_image_unref(image);
    }
};

// Depth-first; the root is walked with an empty prefix, so paths take expand's form
// "Photos/a/b.jpg". Only folders and regular files are collected, and a folder whose children
// cannot be listed adds nothing. The IsoFile pointers belong to the image and are valid only while
// it lives.
void walk(IsoDir* dir, const QString& prefix, QMap<QString, IsoFile*>* files, QStringList* dirs)
{
    IsoDirIter* iter = nullptr;
    if (iso_dir_get_children(dir, &iter) != 1)
        return;
    IsoNode* node = nullptr;
    while (iso_dir_iter_next(iter, &node) == 1) {
        const QString name = prefix + QString::fromUtf8(iso_node_get_name(node));
        if (ISO_NODE_IS_DIR(node)) {
            dirs->append(name);
            walk(reinterpret_cast<IsoDir*>(node), name + QLatin1Char('/'), files, dirs);
        } else if (ISO_NODE_IS_FILE(node)) {
            files->insert(name, reinterpret_cast<IsoFile*>(node));
        }
    }
    iso_dir_iter_free(iter);
}

constexpr qint64 kChunk = 1 << 20;

// Compares a file of the image (read straight from the image file, by its
// extents) with its source.
bool sameContent(QFile& image, IsoFile* file, const QString& source, const std::atomic<bool>* abort, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1 to check the disc.").arg(source);
        return false;
    }
    // A size difference returns false with *error untouched, which the callers take as a content
    // difference rather than a read failure.
    if (qint64(iso_file_get_size(file)) != in.size())
        return false;
    // An empty file has no extents to read, so matching sizes are enough.
    if (in.size() == 0)
        return true;
    int count = 0;
    struct iso_file_section* sections = nullptr;
    // The extents are those of the image just imported; failing to get them is reported as a read
    // error, not a difference.
    if (iso_file_get_old_image_sections(file, &count, &sections, 0) != 1 || count <= 0) {
        *error = QStringLiteral("The written image cannot be read back.");
        return false;
    }
    std::vector<char> a(kChunk), b(kChunk);
    bool same = true;
    qint64 total = 0;
    for (int s = 0; s < count && same; ++s) {
        qint64 left = sections[s].size;
        // Blocks are 2048-byte sectors, so block 20 starts at byte 40960. The source is read
        // straight on across sections, so the sections are compared in the order libisofs lists
        // them.
        same = image.seek(qint64(sections[s].block) * 2048);
        while (left > 0 && same) {
            // An abort returns false with *error untouched, so verifyIsoImage reports it like a
            // difference.
            if (abort && abort->load()) {
                same = false;
                break;
            }
            const qint64 want = std::min(left, kChunk);
            same = image.read(a.data(), want) == want && in.read(b.data(), want) == want
                   && std::memcmp(a.data(), b.data(), size_t(want)) == 0;
            left -= want;
            total += want;
        }
    }
    free(sections);
    // The extents must cover exactly the file's size; extents that add up to less fail here.
    return same && total == in.size();
}

} // namespace

bool isoBackendUp()
{
    static std::once_flag once;
    static bool up = false;
    // Runs once per process; a failed iso_init is remembered and every later call returns false
    // without retrying.
    std::call_once(once, [] {
        up = iso_init() >= 0;
        if (up) {
            char utf8[] = "UTF-8";
            // Names are handed to libisofs as UTF-8 (see the toUtf8 calls), so the local character
            // set is set to match.
            iso_set_local_charset(utf8, 0);
            char never[] = "NEVER";
            char sorry[] = "SORRY";
            char id[] = "trevanto";
            iso_set_msgs_severities(never, sorry, id);
        }
    });
    return up;
}

// Counts with expand's rules, so skipped links are not counted.
void countDataPlan(const DataPlan& plan, int* files, int* dirs)
{
    const Expected e = expand(plan);
    *files = int(e.files.size());
    *dirs = int(e.dirs.size());
}

// Checks only the plan's top-level entries: a folder must be listable and enterable, a file must
// actually open. Nothing beneath a folder is checked here.
bool checkDataPlan(const DataPlan& plan, QString* error)
{
    for (const DataEntry& entry : plan.entries) {
        const QFileInfo fi(entry.sourcePath);
        const bool ok = entry.isDir ? fi.isDir() && fi.isReadable() && fi.isExecutable()
                                    : fi.isFile() && fi.isReadable() && QFile(entry.sourcePath).open(QIODevice::ReadOnly);
        if (!ok) {
            *error = QStringLiteral("The file %1 is missing or cannot be read.").arg(entry.sourcePath);
            return false;
        }
    }
    return true;
}

// Owns the libisofs image and write options; the options are freed before the image.
struct IsoBuild::Image {
    IsoImage* image = nullptr;
    IsoWriteOpts* opts = nullptr;
    ~Image()
    {
        if (opts)
            iso_write_opts_free(opts);
        if (image)
            iso_image_unref(image);
    }
};

// A source that was never taken is released here; after takeSource the caller owns it.
IsoBuild::~IsoBuild()
{
    if (m_source)
        releaseImageSource(m_source);
}

::burn_source* IsoBuild::takeSource()
{
    return std::exchange(m_source, nullptr);
}

std::unique_ptr<IsoBuild> IsoBuild::create(const DataPlan& plan, const std::function<void(const QString&)>& addingFile,
                                           QString* error)
{
    if (!isoBackendUp()) {
        *error = QStringLiteral("The disc image library cannot start.");
        return nullptr;
    }
    std::unique_ptr<IsoBuild> build(new IsoBuild);
    build->m_image = std::make_unique<Image>();
    Image& im = *build->m_image;
    // On each early return the IsoBuild is destroyed, and its Image frees whatever was made so
    // far.
    int r = iso_image_new(plan.volumeName.toUtf8().constData(), &im.image);
    if (r < 0) {
        *error = isoError(r);
        return nullptr;
    }
    if (!plan.applicationId.isEmpty())
        iso_image_set_application_id(im.image, plan.applicationId.toUtf8().constData());
    if (!plan.publisherId.isEmpty())
        iso_image_set_publisher_id(im.image, plan.publisherId.toUtf8().constData());
    iso_image_set_ignore_aclea(im.image, 1 | 2 | 4);
    IsoDir* root = iso_image_get_root(im.image);
    for (const DataEntry& entry : plan.entries) {
        // Called once per top-level entry before it is added, not for the files inside a folder.
        if (addingFile)
            addingFile(entry.sourcePath);
        const QByteArray name = entry.name.toUtf8();
        const QByteArray path = QFile::encodeName(QFileInfo(entry.sourcePath).absoluteFilePath());
        if (entry.isDir) {
            IsoDir* dir = nullptr;
            // The folder is made under its disc name and then filled from the source, so the disc
            // name can differ from the source folder's name.
            r = iso_tree_add_new_dir(root, name.constData(), &dir);
            if (r >= 0)
                r = iso_tree_add_dir_rec(im.image, dir, path.constData());
        } else {
            r = iso_tree_add_new_node(im.image, root, name.constData(), path.constData(), nullptr);
        }
        if (r < 0) {
            *error = QStringLiteral("Cannot add %1 to the disc: %2").arg(entry.sourcePath, isoError(r));
            return nullptr;
        }
    }
    if ((r = iso_write_opts_new(&im.opts, 0)) < 0) {
        *error = isoError(r);
        return nullptr;
    }
    // Level 3 lets a large file span several extents, which is why sameContent walks every
    // section.
    iso_write_opts_set_iso_level(im.opts, 3);
    // No Rock Ridge is written, and verifyIsoImage reads with Rock Ridge off to match.
    iso_write_opts_set_rockridge(im.opts, 0);
    iso_write_opts_set_joliet(im.opts, plan.joliet ? 1 : 0);
    iso_write_opts_set_joliet_long_names(im.opts, 1);
    if ((r = iso_image_create_burn_source(im.image, im.opts, &build->m_source)) < 0) {
        *error = QStringLiteral("Cannot make the disc image: %1").arg(isoError(r));
        return nullptr;
    }
    return build;
}

qint64 IsoBuild::size() const
{
    // 0 once the source has been taken or when none was made.
    return m_source ? qint64(m_source->get_size(m_source)) : 0;
}

bool verifyIsoImage(const QString& isoPath, const DataPlan& plan, const std::atomic<bool>* abort, QString* error)
{
    if (!isoBackendUp()) {
        *error = QStringLiteral("The disc image library cannot start.");
        return false;
    }
    const QString bad = QStringLiteral("The written disc image differs from the files.");
    IsoDataSource* src = nullptr;
    if (const int r = iso_data_source_new_from_file(QFile::encodeName(isoPath).constData(), &src); r < 0) {
        *error = QStringLiteral("The written image %1 cannot be read back: %2").arg(QFileInfo(isoPath).fileName(), isoError(r));
        return false;
    }
    IsoReadOpts* ro = nullptr;
    iso_read_opts_new(&ro, 0);
    // Joliet names are preferred when the plan has them, so they compare directly with the plan's
    // names; otherwise only the ISO 9660 names are read.
    iso_read_opts_set_no_rockridge(ro, 1);
    if (plan.joliet)
        iso_read_opts_set_preferjoliet(ro, 1);
    else
        iso_read_opts_set_no_joliet(ro, 1);
    ImageReader reader;
    int r = iso_image_new("", &reader.image);
    IsoReadImageFeatures* features = nullptr;
    if (r >= 0)
        r = iso_image_import(reader.image, src, ro, &features);
    iso_read_opts_free(ro);
    iso_data_source_unref(src);
    if (r < 0) {
        *error = QStringLiteral("The written image cannot be read back: %1").arg(isoError(r));
        return false;
    }
    const bool hasJoliet = features && iso_read_image_features_has_joliet(features);
    if (features)
        iso_read_image_features_destroy(features);
    // A plan with Joliet fails here if the image carries none, before any content is read.
    if (plan.joliet && !hasJoliet) {
        *error = QStringLiteral("The written image has no Joliet names.");
        return false;
    }

    QFile image(isoPath);
    if (!image.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The written image cannot be read back.");
        return false;
    }
    QMap<QString, IsoFile*> files;
    QStringList dirs;
    walk(iso_image_get_root(reader.image), QString(), &files, &dirs);
    Expected want = expand(plan);
    // Counts are compared first, before any names or bytes.
    if (files.size() != want.files.size() || dirs.size() != want.dirs.size()) {
        *error = bad;
        return false;
    }
    if (plan.joliet) {
        std::sort(dirs.begin(), dirs.end());
        std::sort(want.dirs.begin(), want.dirs.end());
        // QMap keys come sorted, so they compare directly; the folder lists are sorted because
        // walk and expand list them in different orders.
        if (dirs != want.dirs || files.keys() != want.files.keys()) {
            *error = bad;
            return false;
        }
        for (auto it = want.files.cbegin(); it != want.files.cend(); ++it) {
            // Cleared per file so that a message afterwards means a read failure, while an empty
            // one means the bytes differ.
            error->clear();
            if (!sameContent(image, files.value(it.key()), it.value(), abort, error)) {
                if (error->isEmpty())
                    *error = bad;
                return false;
            }
        }
        return true;
    }
    // Without Joliet the names are ISO 9660's short forms: match each source
    // to an image file of the same content.
    QList<IsoFile*> left = files.values();
    for (const QString& source : std::as_const(want.files)) {
        bool found = false;
        for (int i = 0; i < left.size() && !found; ++i) {
            if (qint64(iso_file_get_size(left[i])) != QFileInfo(source).size())
                continue;
            error->clear();
            if (sameContent(image, left[i], source, abort, error)) {
                left.removeAt(i);
                found = true;
            } else if (!error->isEmpty()) {
                return false;
            }
        }
        if (!found) {
            *error = bad;
            return false;
        }
    }
    return true;
}

} // namespace app::burn

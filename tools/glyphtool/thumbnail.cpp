#include "thumbnail.h"

#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "options.h"
#include "platform/pixel_scale.h"
#include "platform/png_writer.h"
#include "platform/safe_save.h"
#include "platform/shown_icon.h"

namespace glyphtool {
namespace {

constexpr int kDefaultSize = 128;
// The largest size file managers ask for (xx-large, 1024); nothing more is allocated.
constexpr int kLargestSize = 1024;

int Fail(int code, const QString& text) {
    std::fprintf(stderr, "glyphtool: %s\n", text.toLocal8Bit().constData());
    return code;
}

// A local path from a path or a file:// URI (as %u gives it); empty for other URIs.
QString LocalPath(const QString& operand) {
    if (!operand.contains(QLatin1String("://"))) return operand;
    const QUrl url(operand);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

int RunThumbnail(const QStringList& args) {
    int size = kDefaultSize;
    QStringList operands;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!optionsEnded && (a == QLatin1String("-s") || a == QLatin1String("--size"))) {
            bool ok = false;
            size = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
            if (!ok || size < 1 || size > kLargestSize)
                return Fail(
                    kExitUsage,
                    QStringLiteral("-s needs a size from 1 to %1 pixels").arg(kLargestSize));
        } else if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            return Fail(kExitUsage, QStringLiteral("unknown option %1").arg(a));
        } else {
            operands << a;
        }
    }
    if (operands.size() != 2) return Fail(kExitUsage, QStringLiteral("thumbnail needs FILE OUT"));

    const QString file = LocalPath(operands[0]);
    if (file.isEmpty())
        return Fail(kExitFileFailed, QStringLiteral("%1 is not a local file").arg(operands[0]));
    const platform::PixelBuffer picture = platform::ShownIconPicture(file.toStdString(), size);
    if (picture.isNull())
        return Fail(kExitFileFailed, QStringLiteral("%1 shows no icon").arg(operands[0]));

    // The longer side becomes size: shrunk from a larger image, or blown up smoothly when no
    // image was as large.
    platform::PixelBuffer thumbnail = picture;
    const int longer = std::max(picture.width(), picture.height());
    if (longer != size) {
        const auto scaled = [&](int side) {
            return std::max(
                1, static_cast<int>((static_cast<long long>(side) * size + longer / 2) / longer));
        };
        thumbnail =
            platform::ScalePicture(picture, scaled(picture.width()), scaled(picture.height()));
    }
    std::vector<std::uint8_t> png;
    if (!platform::EncodePng(thumbnail, png))
        return Fail(kExitFileFailed,
                    QStringLiteral("the picture of %1 cannot be written as PNG").arg(operands[0]));
    platform::SafeSave out(operands[1].toStdString());
    if (!out.open() || !out.write(png) || !out.commit()) {
        out.cancel();
        return Fail(kExitFileFailed, QStringLiteral("unable to write %1").arg(operands[1]));
    }
    return kExitOk;
}

}  // namespace glyphtool

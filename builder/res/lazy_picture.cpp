#include "lazy_picture.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <array>
#include <cmath>
#include <memory>

namespace glyph {
namespace {

// Chooses, scales and derives the disabled, active and selected looks as Qt's icons of
// several files do, so that a picture looks the same either way.
class LazyPictureEngine final : public QIconEngine {
  public:
    LazyPictureEngine(const QString& stem, QSize size)
        : m_files(std::make_shared<Files>(
              Files{{stem + QStringLiteral(".png"), stem + QStringLiteral("@2x.png")}, {}})),
          m_size(size) {}

    // Sizes in device-independent pixels: those of the drawing at the normal density.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return Fitted(m_size, size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` in device pixels, for a screen of `scale` device pixels to a pixel.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const std::size_t which = Choose(scale);
        QPixmap& loaded = m_files->pixmaps[which];
        if (loaded.isNull()) loaded.load(m_files->names[which]);
        if (loaded.isNull()) return {};
        const QSize fitted = Fitted(loaded.size(), size);
        if (mode == QIcon::Normal && fitted == loaded.size()) return loaded;
        const QString key = QStringLiteral("glyph_picture_%1_%2_%3_%4x%5")
                                .arg(loaded.cacheKey())
                                .arg(QGuiApplication::palette().cacheKey())
                                .arg(static_cast<int>(mode))
                                .arg(fitted.width())
                                .arg(fitted.height());
        QPixmap pm;
        if (QPixmapCache::find(key, &pm)) return pm;
        pm = fitted == loaded.size()
                 ? loaded
                 : loaded.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!generated.isNull()) pm = generated;
        }
        QPixmapCache::insert(key, pm);
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_size, m_size * 2}; }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("LazyPictureEngine"); }
    QIconEngine* clone() const override { return new LazyPictureEngine(*this); }

  private:
    struct Files {
        std::array<QString, 2> names;
        std::array<QPixmap, 2> pixmaps;  // read at their first use
    };

    // The drawing whose density is nearer the screen's, the normal one when as near.
    static std::size_t Choose(qreal scale) {
        return std::abs(2 - scale) < std::abs(1 - scale) ? 1 : 0;
    }
    static QSize Fitted(QSize actual, const QSize& bound) {
        if (actual.width() > bound.width() || actual.height() > bound.height())
            actual.scale(bound, Qt::KeepAspectRatio);
        return actual;
    }

    std::shared_ptr<Files> m_files;  // shared by the copies of one icon
    QSize m_size;
};

}  // namespace

QIcon LazyPicture(const QString& stem, QSize size) {
    return QIcon(new LazyPictureEngine(stem, size));
}

}  // namespace glyph

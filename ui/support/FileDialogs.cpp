/*
 * Shows Qt's own file dialog with a proxy model that rewrites the file list's size, kind and date
 * columns in the program's default locale. ChooseSaveFileInChinese builds a save dialog, applies
 * UseChineseFileList before it runs the dialog, and returns the first chosen path or an empty
 * text. The proxy is parented to the dialog, so it lives and dies with it.
 */
#include "ui/support/FileDialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace velmora::ui {

namespace {

// The file list's columns as QFileSystemModel orders them.
enum FileColumn { NameColumn = 0, SizeColumn = 1, KindColumn = 2, ModifiedColumn = 3 };

// Passes the file list through, with the size, the kind of a folder and the date written in the default locale.
class ChineseFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only the display text of the size, kind and date columns is rewritten; other roles, the
        // name column, and a source that is not a QFileSystemModel pass through unchanged.
        if (role != Qt::DisplayRole || files == nullptr || index.column() == NameColumn) {
            return QIdentityProxyModel::data(index, role);
        }
        const QFileInfo info = files->fileInfo(mapToSource(index));
        // A default QLocale follows QLocale::setDefault, which InstallChineseInterface sets to
        // Chinese (China).
        const QLocale locale;
        switch (index.column()) {
        case SizeColumn:
            // Folders show no size; files show their byte count as the locale formats a data size.
            return info.isDir() ? QString() : locale.formattedDataSize(info.size());
        case KindColumn:
            // Only folders get a new kind text; a file keeps the kind Qt's model gives it.
            return info.isDir() ? QStringLiteral("文件夹") : QIdentityProxyModel::data(index, role);
        case ModifiedColumn:
            return locale.toString(info.lastModified(), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Qt's Chinese calls the size 体积 (volume); a file's size is its 大小.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == SizeColumn) {
            return QStringLiteral("大小");
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

void UseChineseFileList(QFileDialog& dialog) {
    // Must come before the proxy is set: the proxy model only affects Qt's own widget-based
    // dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
}

QString ChooseSaveFileInChinese(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter) {
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setObjectName(QStringLiteral("保存文件"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    UseChineseFileList(dialog);
    // Both a cancel and an accept with no selection give the empty text that callers read as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace velmora::ui

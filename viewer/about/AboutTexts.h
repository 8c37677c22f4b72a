// The texts of the about window that name the product, its makers and its licensee.
#pragma once

#include "common/ProductTexts.h"

#include <QString>

namespace AboutTexts {
// Chinese and English texts come in pairs, and the about window chooses between them by IsEnglish;
// the disclaimer has only a Chinese form and is shown in both languages.
inline const QString TitleChinese = QStringLiteral("Marlinex 推土机电子零件目录系统  —  评估版授权用户");
inline const QString TitleEnglish = QStringLiteral("SoftWare System");
inline const QString Disclaimer = QStringLiteral(
    "警告：本计算机程序受著作权法和国际条约保护。未经授权而擅自复制或传播本程序（或其中任何部分），"
    "将受到严厉的民事及刑事制裁，并将在法律许可的最大限度内受到追诉。");
inline const QString DescriptionChinese = QStringLiteral(
    "Marlinex 推土机电子零件目录系统及其目录数据格式、图片和文档的著作权归 Marlinex 开发组所有，保留一切权利。"
    "本软件按许可协议授权使用，只许可给下列用户单位。");
inline const QString DescriptionEnglish = QStringLiteral(
    "Marlinex, the electronic spare-parts catalogue for bulldozers, with its catalogue format, pictures and "
    "documents, is the property of the Marlinex developers. All rights reserved. It is licensed, not sold, "
    "to the organisation named below.");
// The licensee is shown as it stands in Chinese; the English window puts "User: " in front of it.
inline const QString LicenseeChinese = QStringLiteral("Marlinex 评估版用户");
inline const QString LicenseeEnglish = QStringLiteral("Marlinex Evaluation User");
// These are functions rather than constants: they join the prefix to ProductTexts::Version at each
// call.
inline QString VersionChinese() { return QStringLiteral("版本 ") + ProductTexts::Version; }
inline QString VersionEnglish() { return QStringLiteral("Version ") + ProductTexts::Version; }
} // namespace AboutTexts

/*
 * Writes and reads card list files as XML. BuildCardListFile streams the master cards and one
 * element per card into text that EncodeXmlFile encodes. ParseCardListFile gets a DOM from
 * ParseXmlBytes, walks Root and AccessControl, and builds a list keyed by card number. The reader
 * fills its master-card outputs last, so a throw on any card leaves them as the caller had them.
 */
#include "device/CardListFile.h"

#include <QXmlStreamWriter>

#include "device/FileErrors.h"
#include "device/XmlFileIo.h"

QByteArray BuildCardListFile(const TCardList& cardList, const QString& managerCardAdd,
                             const QString& managerCardDel) {
  QString body;
  QXmlStreamWriter writer(&body);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(2);
  writer.writeStartElement(QStringLiteral("Root"));
  // An empty list gets a self-closing AccessControl. The attributes below still land on it, and
  // the end element further down is skipped because nothing was left open.
  if (cardList.IsEmpty()) {
    writer.writeEmptyElement(QStringLiteral("AccessControl"));
  } else {
    writer.writeStartElement(QStringLiteral("AccessControl"));
  }
  writer.writeAttribute(QStringLiteral("MCard_Add"), managerCardAdd);
  writer.writeAttribute(QStringLiteral("MCard_Del"), managerCardDel);
  // Only the cards are written; the list's names are the card numbers again on reading.
  for (int i = 0; i < cardList.Count(); ++i) {
    const TCardItem* card = cardList.Object(i);
    writer.writeEmptyElement(QStringLiteral("Access"));
    // A null entry is written with empty attributes rather than skipped, so the element count
    // still matches Count().
    writer.writeAttribute(QStringLiteral("CardNo"), card ? card->CardNo() : QString());
    writer.writeAttribute(QStringLiteral("UserCode"), card ? card->UserCode() : QString());
    writer.writeAttribute(QStringLiteral("CardOwner"), card ? card->CardOwner() : QString());
  }
  if (!cardList.IsEmpty()) {
    writer.writeEndElement();  // AccessControl
  }
  writer.writeEndElement();  // Root
  return EncodeXmlFile(body);
}

TCardList ReadCardListFile(const QString& fileName, QString& managerCardAdd,
                           QString& managerCardDel) {
  return ParseCardListFile(ReadXmlFileBytes(fileName), fileName, managerCardAdd, managerCardDel);
}

TCardList ParseCardListFile(const QByteArray& bytes, const QString& fileName,
                            QString& managerCardAdd, QString& managerCardDel) {
  // Root, AccessControl, then the cards.
  const QDomDocument document =
      ParseXmlBytes(bytes, fileName, TXmlElementLimit{3, kMaxCardListFileCards, "cards"});
  const QDomElement root = FindChildElement(document, QStringLiteral("Root"));
  if (root.isNull()) {
    // A missing Root or AccessControl throws EInvalidFileError; problems with attributes come from
    // RequireText instead.
    throw EInvalidFileError();
  }
  const QDomElement access = FindChildElement(root, QStringLiteral("AccessControl"));
  if (access.isNull()) {
    throw EInvalidFileError();
  }
  const QString add = RequireText(access, QStringLiteral("MCard_Add"));
  const QString del = RequireText(access, QStringLiteral("MCard_Del"));
  // Every child element is a card, whatever its name; nothing is checked here (duplicates,
  // lengths and digits are the callers' business).
  TCardList cards;
  for (QDomElement element = access.firstChildElement(); !element.isNull();
       element = element.nextSiblingElement()) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(RequireText(element, QStringLiteral("CardNo")));
    card->SetUserCode(RequireText(element, QStringLiteral("UserCode")));
    card->SetCardOwner(RequireText(element, QStringLiteral("CardOwner")));
    // The card number is copied before the move, since the moved-from pointer can no longer be
    // read.
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  managerCardAdd = add;
  managerCardDel = del;
  return cards;
}

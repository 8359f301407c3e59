#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// One e-mail as an independent reader gives it back from a .pst.
struct ReadBackEmail {
    QString folder;  // folder path below the store, "/"-separated
    QString subject;
    QString sender;  // "Name <address>" as far as the reader shows it
    QString date;    // as the reader prints it
    QStringList recipients;
    QString body;
    std::map<QString, QString> attachments; // file name -> SHA-256 (hex) of the bytes
    QStringList attachedSubjects;           // of attached e-mails (pffexport only)
};

// The e-mails read back by libpff's pffexport and by libpst's readpst, each sorted by folder and subject;
// an empty list with failed set when the reader refused the file.
std::vector<ReadBackEmail> ReadWithPffexport(const QString& pst, bool& failed);
std::vector<ReadBackEmail> ReadWithReadpst(const QString& pst, bool& failed);

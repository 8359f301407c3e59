/*
 * Tests jobs::MailboxTreeModel both as a Qt item model and as a tree of check states. AddFiles
 * builds checked file and folder item pairs. Each test then drives the model through InsertItem,
 * SetCheck or setData and reads results back through IndexOf, Record, data and CheckedFileNumbers.
 * The first test runs under QAbstractItemModelTester, so every change made by inserts, check
 * changes and Clear is checked for model consistency. The others check how a check spreads through
 * the tree and which file numbers count as checked.
 */
#include "jobs/MailboxTreeModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// Builds files the way a scan does: a checked file item, and under it a checked folder item, both with
// the file's number as item data. A file listed in noFolder gets no folder item (it could not be opened).
std::vector<jobs::HTreeItem> AddFiles(jobs::MailboxTreeModel& model, int count, std::vector<int> noFolder = {})
{
    // Items are pushed in insertion order, so with no skipped folders file n sits at position
    // 2(n-1) and its folder right after it; the uncheck column in checkedFileNumbers indexes this
    // list.
    std::vector<jobs::HTreeItem> items;
    for (int n = 1; n <= count; ++n) {
        // Passing kNoTreeItem as the parent makes a top-level row, which is why three files give
        // rowCount() of 3.
        const jobs::HTreeItem file = model.InsertItem(jobs::kNoTreeItem, QStringLiteral("/m/%1.mbox").arg(n), 1, 1);
        model.SetItemData(file, n);
        model.SetCheck(file, true);
        items.push_back(file);
        // A skipped file keeps its checked file item but gets no child, so every later position in
        // the returned list moves down by one.
        if (std::find(noFolder.begin(), noFolder.end(), n) != noFolder.end())
            continue;
        const jobs::HTreeItem folder = model.InsertItem(file, QStringLiteral("%1.mbox(2)").arg(n), 0, 0);
        model.SetItemData(folder, n);
        model.SetCheck(folder, true);
        items.push_back(folder);
    }
    return items;
}

} // namespace

class MailboxTreeModelTest : public QObject {
    Q_OBJECT
private slots:
    void staysAConsistentModelThroughInsertsChecksAndClear()
    {
        jobs::MailboxTreeModel model;
        model.m_bSmartCheck = true;
        // The tester is attached before any insert, so it watches every change starting from an
        // empty model.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const std::vector<jobs::HTreeItem> items = AddFiles(model, 3);
        QCOMPARE(model.rowCount(), 3);
        // Each file item has exactly one child, its folder, and the folder's parent index must
        // equal the file's own index.
        QCOMPARE(model.rowCount(model.IndexOf(items[0])), 1);
        QCOMPARE(model.parent(model.IndexOf(items[1])), model.IndexOf(items[0]));
        QVERIFY(model.setData(model.IndexOf(items[1]), Qt::Unchecked, Qt::CheckStateRole));
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
        // Handles from before Clear are stale: Record gives null for them, and InsertItem under
        // one returns kNoTreeItem instead of adding a row.
        QCOMPARE(model.Record(items[0]), nullptr);
        QCOMPARE(model.InsertItem(items[0], QStringLiteral("stale parent"), 0, 0), jobs::kNoTreeItem);
    }

    void checkStateRoleSpreadsToDescendantsAndAncestors()
    {
        jobs::MailboxTreeModel model;
        model.m_bSmartCheck = true;
        const jobs::HTreeItem root = model.InsertItem(jobs::kNoTreeItem, QStringLiteral("root"), 0, 0);
        const jobs::HTreeItem a = model.InsertItem(root, QStringLiteral("a"), 0, 0);
        const jobs::HTreeItem b = model.InsertItem(root, QStringLiteral("b"), 0, 0);
        // Reads the check state the way a view would, through data() with CheckStateRole,
        // converted to Qt::CheckState.
        const auto state = [&](jobs::HTreeItem item) { return model.IndexOf(item).data(Qt::CheckStateRole).value<Qt::CheckState>(); };

        QVERIFY(model.setData(model.IndexOf(root), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(state(a), Qt::Checked);
        QCOMPARE(state(b), Qt::Checked);
        // Unchecking one of two children must leave the root partially checked, with exactly one
        // checked descendant counted in its record.
        QVERIFY(model.setData(model.IndexOf(a), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(state(root), Qt::PartiallyChecked);
        QCOMPARE(model.Record(root)->nCheckedDescendants, 1);
        // setData on an invalid index is refused with false.
        QVERIFY(!model.setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
    }

    void checkedFileNumbers_data()
    {
        QTest::addColumn<std::vector<int>>("uncheck"); // positions in the list of items AddFiles returns
        QTest::addColumn<std::vector<int>>("noFolder");
        QTest::addColumn<std::vector<int64_t>>("expected");
        QTest::newRow("all checked") << std::vector<int>{} << std::vector<int>{} << std::vector<int64_t>{1, 2, 3};
        // Position 3 is file 2's folder item; unchecking only that folder is enough to drop file 2
        // from the result.
        QTest::newRow("a folder item") << std::vector<int>{3} << std::vector<int>{} << std::vector<int64_t>{1, 3};
        // Position 0 is file 1's item; unchecking the file item drops file 1 from the result.
        QTest::newRow("a file item") << std::vector<int>{0} << std::vector<int>{} << std::vector<int64_t>{2, 3};
        // Positions 0, 2 and 4 are the three file items, so no file number is left.
        QTest::newRow("every file") << std::vector<int>{0, 2, 4} << std::vector<int>{} << std::vector<int64_t>{};
        // With file 2 skipped the list is file 1, folder 1, file 2, file 3, folder 3; file 2 still
        // has a checked file item but is left out because it has no folder item.
        QTest::newRow("unopened file") << std::vector<int>{} << std::vector<int>{2} << std::vector<int64_t>{1, 3};
    }

    void checkedFileNumbers()
    {
        QFETCH(std::vector<int>, uncheck);
        QFETCH(std::vector<int>, noFolder);
        QFETCH(std::vector<int64_t>, expected);
        jobs::MailboxTreeModel model;
        model.m_bSmartCheck = true;
        const std::vector<jobs::HTreeItem> items = AddFiles(model, 3, noFolder);
        // Positions refer to the list AddFiles returned; every row that unchecks something has an
        // empty noFolder, so the layout is the full six-item one.
        for (int i : uncheck)
            model.SetCheck(items[size_t(i)], false);
        QCOMPARE(model.CheckedFileNumbers(), expected);
    }
};

QTEST_GUILESS_MAIN(MailboxTreeModelTest)
#include "MailboxTreeModelTest.moc"

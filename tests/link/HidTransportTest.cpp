// The USB HID transport over a fake backend: discovery, the chosen device,
// reports handed to the GUI thread, history lines.

#include "FakeHidBackend.h"
#include "LinkTestSupport.h"
#include "link/HidTransport.h"
#include "link/LinkHistory.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using linktest::waitUntil;

constexpr uint16_t kVid = HidTransport::kVendorId;
constexpr uint16_t kPid = HidTransport::kProductId;

class HidTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        linktest::app();
        bus = std::make_shared<FakeHidBus>();
        hid = std::make_unique<HidTransport>(std::make_unique<FakeHidBackend>(bus));
        hid->setReadTimeoutMs(5);
        history.attach(*hid);
        QObject::connect(hid.get(), &Transport::received, [this](const QByteArray& b) { reports.push_back(b); });
        QObject::connect(hid.get(), &Transport::deviceChosen, [this] { ++chosen; });
        QObject::connect(hid.get(), &Transport::deviceNotFound, [this] { ++notFound; });
    }

    // Waits until every report queued on `dev` was taken and handed on, then
    // delivers what was posted to the GUI thread.
    void drain(const std::shared_ptr<FakeHidDeviceState>& dev)
    {
        ASSERT_TRUE(waitUntil([&] { return dev->drained(); }));
        linktest::drainEvents();
    }

    std::shared_ptr<FakeHidBus> bus;
    std::unique_ptr<HidTransport> hid;
    LinkHistory history;
    std::vector<QByteArray> reports;
    int chosen = 0;
    int notFound = 0;
};

TEST_F(HidTransportTest, DeviceNameFormats)
{
    struct Case {
        HidDeviceInfo info;
        const char* expected;
    } const cases[] = {
        {{"p", 0x1984, 0x0419, "QD5 HID ", ""}, "QD5 HID Device VID=1984 PID=0419"},
        {{"p", 0x1984, 0x00ab, "", ""}, "Device VID=1984 PID=00AB"},
        {{"p", 0x1984, 0x0419, "QD5", "A1"}, "QD5Device VID=1984 PID=0419 (自定义HID描述符=A1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HidTransport::DeviceName(c.info), QString::fromUtf8(c.expected));
}

TEST_F(HidTransportTest, NoDeviceIsReportedOnceARun)
{
    hid->deviceChange();
    EXPECT_EQ(notFound, 1);
    EXPECT_FALSE(hid->HidPresent());
    EXPECT_TRUE(hid->NotFoundHandled());
    EXPECT_FALSE(hid->isOpen());
    hid->write(QByteArray::fromHex("F5C006B01E160000D9"));  // nothing to write to
    hid->deviceChange();
    bus->plug(kVid, 0x1111, "Other");  // a vendor device, but not the box
    hid->deviceChange();
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(hid->DevListBox().size(), 1);
}

TEST_F(HidTransportTest, TheLaterOfTwoMatchingDevicesIsUsed)
{
    auto first = bus->plug(kVid, kPid, "Box A");
    auto other = bus->plug(kVid, 0x2222, "Other");
    auto foreign = bus->plug(0x046d, kPid, "Foreign vendor");
    auto second = bus->plug(kVid, kPid, "Box B", "7");
    hid->deviceChange();

    EXPECT_EQ(hid->DevListBox(),
              QStringList({"Box ADevice VID=1984 PID=0419", "OtherDevice VID=1984 PID=2222",
                           QString::fromUtf8("Box BDevice VID=1984 PID=0419 (自定义HID描述符=7)")}));
    EXPECT_EQ(hid->Ndata(), 3);
    EXPECT_EQ(hid->currentDeviceIndex(), 2);
    EXPECT_TRUE(hid->HidPresent());
    EXPECT_TRUE(hid->isOpen());
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(notFound, 0);
    EXPECT_EQ(foreign->opens(), 0);

    // One output report: report ID 0, the packet, zero fill to 65 bytes.
    const QByteArray probe = QByteArray::fromHex("F5C006B01E160000D9");
    hid->write(probe);
    ASSERT_EQ(second->written().size(), 1u);
    const QByteArray r = second->written().front();
    ASSERT_EQ(r.size(), 65);
    EXPECT_EQ(r.left(10), QByteArray(1, '\0') + probe);
    EXPECT_EQ(r.mid(10), QByteArray(55, '\0'));
    EXPECT_TRUE(first->written().empty());

    // Reports of the devices not chosen are ignored; the chosen one's pass.
    first->pushReport(QByteArray::fromHex("EEBB"));
    other->pushReport(QByteArray::fromHex("EEAA"));
    drain(first);
    drain(other);
    EXPECT_TRUE(reports.empty());
    second->pushReport(QByteArray::fromHex("EECC") + QByteArray(62, '\0'));
    ASSERT_TRUE(waitUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports.front().left(2), QByteArray::fromHex("EECC"));
    EXPECT_EQ(reports.front().size(), 64);
}

TEST_F(HidTransportTest, ReportsArriveInOrder)
{
    auto box = bus->plug(kVid, kPid, "Box");
    hid->deviceChange();
    for (int i = 0; i < 50; ++i)
        box->pushReport(QByteArray(1, char(i)));
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 50; }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(reports[size_t(i)], QByteArray(1, char(i)));
}

TEST_F(HidTransportTest, WriteAndReadErrorsGoToTheHistory)
{
    auto box = bus->plug(kVid, kPid, "Box");
    hid->deviceChange();
    box->failWrites(HidError {"Broken pipe", 0x20});
    hid->write(QByteArray::fromHex("F5C006B01E160000D9"));
    EXPECT_EQ(history.lastLine(), "WRITE ERROR: Broken pipe (20)");

    box->failNextRead(HidError {"Input/output error", 0x5});
    ASSERT_TRUE(waitUntil([&] { return history.lastLine().startsWith("READ"); }));
    EXPECT_EQ(history.lastLine(), "READ ERROR: Input/output error (5)");
}

TEST_F(HidTransportTest, RemovalLinesAndNotFoundOnlyTheFirstTime)
{
    hid->pollTick();  // the start-up scan: nothing plugged in
    EXPECT_EQ(notFound, 1);

    auto box = bus->plug(kVid, kPid, "Box");
    hid->pollTick();
    EXPECT_EQ(chosen, 1);
    hid->pollTick();  // nothing changed: no new discovery
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(box->opens(), 1);

    bus->unplug(box);
    hid->pollTick();
    EXPECT_EQ(history.lastLine(), "Removal of BoxDevice VID=1984 PID=0419");
    EXPECT_FALSE(hid->HidPresent());
    EXPECT_FALSE(hid->isOpen());
    EXPECT_EQ(notFound, 1);  // already handled at start-up

    box = bus->plug(kVid, kPid, "Box");
    hid->pollTick();
    EXPECT_EQ(chosen, 2);
    bus->unplug(box);
    const int lines = history.size();
    hid->pollTick();
    EXPECT_EQ(history.size(), lines + 1);
    EXPECT_EQ(history.lastLine(), "Removal of BoxDevice VID=1984 PID=0419");
    EXPECT_EQ(notFound, 1);
}

TEST_F(HidTransportTest, FirstRemovalRaisesNotFoundWhenTheBoxWasThereAtStart)
{
    auto box = bus->plug(kVid, kPid, "Box");
    hid->pollTick();
    EXPECT_EQ(chosen, 1);
    bus->unplug(box);
    hid->pollTick();
    EXPECT_EQ(notFound, 1);
    box = bus->plug(kVid, kPid, "Box");
    hid->pollTick();
    bus->unplug(box);
    hid->pollTick();
    EXPECT_EQ(notFound, 1);
}

TEST_F(HidTransportTest, ADeviceThatCannotBeTakenIsNotChosen)
{
    auto box = bus->plug(kVid, kPid, "Box");
    box->refuseOpen = true;
    hid->deviceChange();
    EXPECT_FALSE(hid->HidPresent());
    EXPECT_EQ(notFound, 1);
    EXPECT_TRUE(history.lastLine().startsWith("OPEN ERROR: BoxDevice VID=1984 PID=0419"));
}

TEST_F(HidTransportTest, CloseReleasesTheDevices)
{
    auto box = bus->plug(kVid, kPid, "Box");
    hid->deviceChange();
    ASSERT_TRUE(hid->isOpen());
    hid->close();
    EXPECT_FALSE(hid->isOpen());
    hid->write(QByteArray::fromHex("F5C006B01E160000D9"));
    EXPECT_TRUE(box->written().empty());
    box->pushReport(QByteArray::fromHex("EEBB"));
    linktest::drainEvents();
    EXPECT_TRUE(reports.empty());
    hid->deviceChange();
    EXPECT_TRUE(hid->open(QString()));
}

// Waits, without delivering anything to the GUI thread, until the reader
// has taken every queued report and handed it on (posted, not yet run).
bool waitPostedOnly(const std::shared_ptr<FakeHidDeviceState>& dev)
{
    QElapsedTimer t;
    t.start();
    while (!dev->drained()) {
        if (t.elapsed() > 5000)
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

// Reports already on their way to the GUI thread when the device is
// released (close, removal, the transport going away) are never delivered
// and never touch what was released.
TEST_F(HidTransportTest, ReportsInFlightWhenTheDeviceGoesAreDropped)
{
    enum class Release { Close, Removal, Rediscovery, Destroy };
    for (Release how : {Release::Close, Release::Removal, Release::Rediscovery, Release::Destroy}) {
        SCOPED_TRACE(int(how));
        SetUp();
        auto box = bus->plug(kVid, kPid, "Box");
        hid->pollTick();
        ASSERT_TRUE(hid->isOpen());
        for (int i = 0; i < 20; ++i)
            box->pushReport(QByteArray::fromHex("EEBB"));
        ASSERT_TRUE(waitPostedOnly(box));
        switch (how) {
        case Release::Close: hid->close(); break;
        case Release::Removal: bus->unplug(box); hid->pollTick(); break;
        case Release::Rediscovery: hid->deviceChange(); break;  // the same box, taken anew
        case Release::Destroy: hid.reset(); break;
        }
        linktest::drainEvents();
        EXPECT_TRUE(reports.empty());
        if (how == Release::Rediscovery) {
            // The new holding of the box is read as before.
            box->pushReport(QByteArray::fromHex("EEAA"));
            ASSERT_TRUE(waitUntil([&] { return !reports.empty(); }));
            EXPECT_EQ(reports.size(), 1u);
        }
        hid.reset();
        reports.clear();
    }
}

TEST_F(HidTransportTest, PollingRaisesTheFirstDeviceChangeByItself)
{
    hid->startPolling(60000);
    EXPECT_EQ(notFound, 0);
    ASSERT_TRUE(waitUntil([&] { return notFound == 1; }));
    hid->stopPolling();
}

} // namespace

namespace {

// The program's own backend on this machine: discovery runs through the
// platform calls and ends in exactly one of the two outcomes.
// The platform library is set up with the first backend and finished after
// the last one; a later backend sets it up again.
TEST(HidPlatformBackendTest, DiscoveryRunsOnThePlatform)
{
    linktest::app();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto other = CreatePlatformHidBackend();
        HidTransport hid(CreatePlatformHidBackend());
        other.reset();
        int outcomes = 0;
        QObject::connect(&hid, &Transport::deviceChosen, [&] { ++outcomes; });
        QObject::connect(&hid, &Transport::deviceNotFound, [&] { ++outcomes; });
        hid.deviceChange();
        EXPECT_EQ(outcomes, 1);
        EXPECT_EQ(hid.HidPresent(), hid.isOpen());
    }
}

} // namespace

#pragma once
// The program as a screen reader on Linux sees it: over the AT-SPI accessibility bus, read by a
// client in a process of its own (tests/app/atspi/atspi_probe.py, pyatspi as Orca uses it). The
// test program runs inside atspi-session.sh, which gives it an X server and the buses; while the
// client asks, the event loop runs, so the program answers as it does on a desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QWidget>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace atspi {

inline QString ProbeScript() { return QStringLiteral(KALNO_SOURCE_DIR "/tests/app/atspi/atspi_probe.py"); }

// Why the test cannot run here; empty when it can. Run outside its session it fails, never passes.
inline QString NotRunnableReason() {
  if (qEnvironmentVariableIsEmpty("KALNO_ATSPI_WORK"))
    return QStringLiteral("not started through tests/app/atspi/atspi-session.sh (ctest does that)");
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return QStringLiteral("needs the xcb platform, has %1").arg(QGuiApplication::platformName());
  return QString();
}

// Runs the event loop until `done` holds; false when it does not within `ms` (a hang guard for
// a broken bus, not a measure of speed).
inline bool RunUntil(const std::function<bool()>& done, int ms = 60000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// The accessible tree of this process, as the client reads it.
inline QJsonObject Tree() {
  QProcess probe;
  probe.start(QStringLiteral("/usr/bin/python3"),
              {ProbeScript(), QStringLiteral("tree"), QString::number(QCoreApplication::applicationPid())});
  const bool ended = RunUntil([&] { return probe.state() == QProcess::NotRunning; });
  if (!ended) {
    probe.kill();
    probe.waitForFinished();
  }
  const QByteArray out = probe.readAllStandardOutput();
  const QJsonObject tree = QJsonDocument::fromJson(out).object();
  EXPECT_TRUE(ended && !tree.isEmpty() && !tree.contains(QStringLiteral("error")))
      << "atspi_probe tree: " << out.left(400).toStdString() << probe.readAllStandardError().toStdString();
  return tree;
}

inline QJsonArray Children(const QJsonObject& node) { return node.value(QStringLiteral("children")).toArray(); }
inline QString Role(const QJsonObject& node) { return node.value(QStringLiteral("role")).toString(); }
inline QString Name(const QJsonObject& node) { return node.value(QStringLiteral("name")).toString(); }
inline QString Text(const QJsonObject& node) { return node.value(QStringLiteral("text")).toString(); }
inline bool Has(const QJsonObject& node, const char* state) {
  return node.value(QStringLiteral("states")).toArray().contains(QString::fromLatin1(state));
}

// Every node below `node` (itself included) for which `pick` holds, in tree order; `descend`
// says whether to look below a node.
inline void Collect(const QJsonObject& node, const std::function<bool(const QJsonObject&)>& pick,
                    QList<QJsonObject>& found,
                    const std::function<bool(const QJsonObject&)>& descend = [](const QJsonObject&) { return true; }) {
  if (pick(node)) found << node;
  if (!descend(node)) return;
  for (const QJsonValue& child : Children(node)) Collect(child.toObject(), pick, found, descend);
}

inline QJsonObject Find(const QJsonObject& root, const std::function<bool(const QJsonObject&)>& pick) {
  QList<QJsonObject> found;
  Collect(root, pick, found);
  return found.isEmpty() ? QJsonObject() : found.first();
}

// A listener for what Orca reacts to: focus, something appearing, a name changing. Sync()
// returns the events that came since the previous Sync(): it changes the name of a widget of its
// own and waits until the client has seen that change, so every event the program sent before
// has arrived too (the bus keeps one sender's messages in order).
class TListener {
 public:
  struct TEvent {
    QString Type, Role, Name, Window;
    QString Form, FormPath;  // the form it lies in, if any: its name and the object itself
  };

  TListener() {
    marker_ = std::make_unique<QWidget>();
    marker_->setObjectName(QStringLiteral("AtSpiSyncMarker"));
    client_.setProgram(QStringLiteral("/usr/bin/python3"));
    client_.setArguments({ProbeScript(), QStringLiteral("listen"), QString::number(QCoreApplication::applicationPid())});
    client_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&client_, &QProcess::readyReadStandardOutput, [this] { Read(); });
    client_.start();
    ready_ = RunUntil([this] { return sawReady_ || client_.state() == QProcess::NotRunning; }) && sawReady_;
    // The program learns of a new listener over the bus a moment later: until a marker comes
    // through, nothing it sends reaches the client.
    for (int i = 0; ready_ && i < 200 && !Mark(2000); ++i) {
    }
    // What the program still had to say about the time before (a window becoming active) comes
    // before the test's first action.
    Sync();
  }
  ~TListener() {
    client_.kill();
    client_.waitForFinished();
  }
  bool Ready() const { return ready_ && seen_ > 0; }

  QList<TEvent> Sync() {
    Mark(60000);
    QList<TEvent> events = events_;
    events_.clear();
    return events;
  }

  // As Sync(), but waits (marker after marker) until `enough` holds for what came, then takes one
  // marker more, so that a report that comes late, or a second one, is seen too. On a busy
  // machine the program's reports of an action can come after the first marker.
  QList<TEvent> SyncUntil(const std::function<bool(const QList<TEvent>&)>& enough) {
    for (int i = 0; i < 50 && !enough(events_); ++i) Mark(60000);
    return Sync();
  }
  QList<TEvent> SyncUntilOne(const QString& type) {
    return SyncUntil([type](const QList<TEvent>& events) { return !Of(events, type).isEmpty(); });
  }

  static QList<TEvent> Of(const QList<TEvent>& events, const QString& type) {
    QList<TEvent> picked;
    for (const TEvent& e : events)
      if (e.Type == type) picked << e;
    return picked;
  }

 private:
  bool Mark(int ms) {
    // Some reports follow an action only after a round trip to the X server (the focus moving
    // within the active window) or from events the action posted: the marker is set after both,
    // from the back of the event queue, twice over.
    for (int i = 0; i < 3; ++i) {
      QGuiApplication::sync();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    const int number = ++sent_;
    QWidget* marker = marker_.get();
    QMetaObject::invokeMethod(
        marker,
        [marker, number] {
          QMetaObject::invokeMethod(
              marker, [marker, number] { marker->setAccessibleName(QStringLiteral("kalno-sync-%1").arg(number)); },
              Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return RunUntil([&] { return seen_ >= number; }, ms);
  }
  void Read() {
    while (client_.canReadLine()) {
      const QByteArray line = client_.readLine();
      if (qEnvironmentVariableIsSet("KALNO_ATSPI_TRACE")) fprintf(stderr, "atspi: %s", line.constData());
      const QJsonObject o = QJsonDocument::fromJson(line).object();
      const QString type = o.value(QStringLiteral("type")).toString();
      const QString name = o.value(QStringLiteral("name")).toString();
      if (type == QLatin1String("ready")) {
        sawReady_ = true;
      } else if (type == QLatin1String("name") && name.startsWith(QLatin1String("kalno-sync-"))) {
        seen_ = qMax(seen_, name.mid(11).toInt());
      } else {
        events_ << TEvent{type,
                          o.value(QStringLiteral("role")).toString(),
                          name,
                          o.value(QStringLiteral("window")).toString(),
                          o.value(QStringLiteral("form")).toString(),
                          o.value(QStringLiteral("form_path")).toString()};
      }
    }
  }

  QProcess client_;
  std::unique_ptr<QWidget> marker_;
  QList<TEvent> events_;
  bool sawReady_ = false, ready_ = false;
  int sent_ = 0, seen_ = 0;
};

inline std::ostream& operator<<(std::ostream& os, const TListener::TEvent& e) {
  return os << e.Type.toStdString() << " " << e.Role.toStdString() << " \"" << e.Name.toStdString() << "\" in \""
            << e.Window.toStdString() << "\"" << (e.Form.isEmpty() ? "" : " in form \"" + e.Form.toStdString() + "\"");
}

inline std::string Describe(const QList<TListener::TEvent>& events) {
  std::string s;
  for (const TListener::TEvent& e : events) {
    std::ostringstream os;
    os << e;
    s += "\n  " + os.str();
  }
  return s.empty() ? std::string("\n  (none)") : s;
}

}  // namespace atspi

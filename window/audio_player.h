#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QObject>

#include "view/audio_trace.h"

class QAudioSink;

// Plays an audio trace on the desktop's default sound output, one at a time, and only when
// asked: a chart's key starts and stops it.
class AudioTracePlayer : public QObject {
    Q_OBJECT

public:
    explicit AudioTracePlayer(QObject* parent = nullptr);
    ~AudioTracePlayer() override;

    // Starts the curve's trace, stopping any other; false, with nothing played, where the
    // desktop has no sound output.
    bool play(const AudioTraceCurve& curve);
    void stop();
    bool playing() const { return sink_ != nullptr; }
    // H on a chart: stops the trace that plays, else plays the curve's; false where there is
    // no sound output to play it on.
    bool toggle(const AudioTraceCurve& curve);

signals:
    // The trace played to its end, or was stopped.
    void finished();

private:
    QAudioSink* sink_ = nullptr;
    QByteArray bytes_;
    QBuffer buffer_;
};

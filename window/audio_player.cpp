/*
 * Plays a curve's audio trace on the default sound output. Play stops any current sink, converts
 * the samples to the device's rate as floats or 16-bit integers, keeps them in bytes_ behind
 * buffer_, and starts a new sink reading it. Stop, reached from toggle, the destructor, a failed
 * start or the sink going idle, tears the sink down and emits finished.
 */
#include "window/audio_player.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>
#include <cstdint>

AudioTracePlayer::AudioTracePlayer(QObject* parent) : QObject(parent) {}

AudioTracePlayer::~AudioTracePlayer()
{
    stop();
}

bool AudioTracePlayer::play(const AudioTraceCurve& curve)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format = device.preferredFormat();
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        format.setSampleFormat(QAudioFormat::Int16);
    const std::vector<float> samples = AudioTraceSamples(curve, format.sampleRate());
    if (format.sampleFormat() == QAudioFormat::Float) {
        bytes_ = QByteArray(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * sizeof(float)));
    } else {
        bytes_.resize(qsizetype(samples.size() * sizeof(std::int16_t)));
        auto* out = reinterpret_cast<std::int16_t*>(bytes_.data());
        // Scales floats to 16-bit range: a sample of 0.5 becomes 16383.
        std::transform(samples.begin(), samples.end(), out, [](float s) { return std::int16_t(s * 32767); });
    }
    // Both are members, so the data stay alive while the sink reads them.
    buffer_.setData(bytes_);
    buffer_.open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device, format, this);
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // Idle means the buffer ran dry: the trace reached its end.
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            stop();
    });
    sink_->start(&buffer_);
    if (sink_->error() != QAudio::NoError) {
        stop();
        return false;
    }
    return true;
}

bool AudioTracePlayer::toggle(const AudioTraceCurve& curve)
{
    if (!playing())
        return play(curve);
    stop();
    return true;
}

void AudioTracePlayer::stop()
{
    if (!sink_)
        return;
    QAudioSink* sink = sink_;
    sink_ = nullptr;  // first, since stopping reports a state change that comes back here
    sink->disconnect(this);
    sink->stop();
    // Deleted later, since stop can run inside this sink's own stateChanged signal.
    sink->deleteLater();
    buffer_.close();
    emit finished();
}

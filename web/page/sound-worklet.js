// The game's sound on the browser's audio thread: an AudioWorklet processor
// that plays the blocks the page posts to it, mixed by the program's mixer
// (korrandel_render), and asks for more as its queue runs low. It cannot
// reach the program's memory itself: that would take a SharedArrayBuffer,
// which only a page served with cross-origin isolation headers has, and the
// page is a static page any server serves as it is. A short queue keeps the
// delay small; a block late is silence, never a block played twice.
"use strict";

const kQueueBlocks = 3;  // blocks asked ahead of the one playing

class KorrandelSoundProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];     // the blocks to play, each a Float32Array
    this.at = 0;         // the next sample of the first block
    this.asked = 0;      // blocks asked and not yet come
    this.played = 0;     // blocks played whole
    this.loudest = 0;    // the loudest sample played so far
    this.port.onmessage = (event) => {
      this.asked = Math.max(0, this.asked - 1);
      if (event.data instanceof Float32Array && event.data.length > 0) this.queue.push(event.data);
    };
    this.ask();
  }
  ask() {
    while (this.queue.length + this.asked < kQueueBlocks) {
      ++this.asked;
      this.port.postMessage({ need: true });
    }
  }
  process(inputs, outputs) {
    const out = outputs[0][0];
    let filled = 0;
    let loudest = this.loudest;
    while (filled < out.length && this.queue.length > 0) {
      const block = this.queue[0];
      const count = Math.min(out.length - filled, block.length - this.at);
      for (let i = 0; i < count; ++i) {
        const sample = block[this.at + i];
        out[filled + i] = sample;
        if (Math.abs(sample) > loudest) loudest = Math.abs(sample);
      }
      filled += count;
      this.at += count;
      if (this.at === block.length) {
        this.queue.shift();
        this.at = 0;
        ++this.played;
        if (loudest > this.loudest || this.played % 16 === 0) {
          this.loudest = loudest;
          this.port.postMessage({ played: this.played, loudest });
        }
      }
    }
    out.fill(0, filled);
    this.ask();
    return true;
  }
}

registerProcessor("korrandel-sound", KorrandelSoundProcessor);

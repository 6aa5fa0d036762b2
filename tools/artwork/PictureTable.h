#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace artwork
{
/** One picture the generator writes: its file, exact pixel size, frame layout and
    whether it carries an alpha channel. Single pictures have one frame as wide as
    the picture and a step of 0. */
struct PictureSpec
{
    const char* fileName;
    int width;
    int height;
    int frames;
    int frameWidth;
    int step;
    bool alpha;
    const char* description;
    void (*paint) (juce::Graphics&, const PictureSpec&);
};

/** Every picture of the program, in the order they are written. */
const std::vector<PictureSpec>& pictureTable();

juce::Image renderPicture (const PictureSpec&);

/** Draws each frame of a strip into its own clipped area. Where the last frame
    would run past the picture's stated width, every frame keeps to the width the
    last one has, so all frames look alike. */
void forEachFrame (juce::Graphics&, const PictureSpec&,
                   const std::function<void (juce::Graphics&, juce::Rectangle<float>, int frame)>& drawFrame);

/** Pointer directions of the film strips; the panel's scales follow them. */
float knobDegrees (int frame, int frames);
float rotarySwitchDegrees (int frame);
}

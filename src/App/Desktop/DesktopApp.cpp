#include "App/Desktop/DesktopApp.h"

#include <iostream>

#include <SDL.h>
#include <epoxy/gl.h>

#include "App/Runner/Boot.h"
#include "Engine/Application.h"
#include "Engine/Screen.h"

namespace App {

int RunDesktop(const LaunchOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "slidepaint: no display available (" << SDL_GetError()
                  << "); run it with --headless for the windowless runner.\n";
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_Window* window = SDL_CreateWindow("Slidepaint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "slidepaint: could not open a window (" << SDL_GetError() << "); run it with --headless.\n";
        SDL_Quit();
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_SetSwapInterval(1);
    Engine::Application::isHeadless = false;
    std::string error;
    if (!Boot(options, false, error)) {
        std::cerr << "slidepaint: " << error << "\n";
        return 2;
    }
    while (!Engine::Application::IsQuitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) Engine::Application::Quit();
        SDL_GL_GetDrawableSize(window, &Engine::Screen::width, &Engine::Screen::height);
        Engine::Application::Frame();
        glViewport(0, 0, Engine::Screen::width, Engine::Screen::height);
        glClearColor(0.95f, 0.93f, 0.88f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    Shutdown();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace App

// The pager at the end of an output pipeline. Unlike the host's, it can neither start a program nor
// open a file. A blank shows the next page, Return the next line, and any other key stops.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int tab_width = 8;

class pager_c {
public:
    pager_c()
    {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
            return;
        m_keyboard = open("/dev/tty", O_RDONLY | O_CLOEXEC);
        const char* chosen = std::getenv("QEL_PAGE_LINES");
        const int lines = chosen ? std::atoi(chosen) : size.ws_row;
        if (m_keyboard >= 0 && lines > 0)
            m_page = std::max(lines - 1, 1);
        m_width = size.ws_col;
    }

    /// False when the user has seen enough.
    bool show(std::string_view text)
    {
        for (const char character : text) {
            if (m_page > 0 && !make_room(character))
                return false;
            std::putchar(character);
        }
        return std::fflush(stdout) == 0;
    }

private:
    // Pausing only before a character that needs a new row keeps the prompt off the last page.
    bool make_room(char character)
    {
        const bool continues_character = (static_cast<unsigned char>(character) & 0xC0) == 0x80;
        if (continues_character)
            return true;
        if (character != '\n' && m_width > 0 && m_column >= m_width) {
            m_column = 0;
            if (++m_rows >= m_page)
                std::putchar('\n');
        }
        if (m_rows >= m_page && !pause())
            return false;
        if (character == '\n')
            ++m_rows;
        if (character == '\n' || character == '\r')
            m_column = 0;
        else
            m_column += character == '\t' ? tab_width - m_column % tab_width : 1;
        return true;
    }

    bool pause()
    {
        termios saved{};
        tcgetattr(m_keyboard, &saved);
        termios single_key = saved;
        // Ctrl-C is read as a key, so that the terminal is always put back.
        single_key.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
        single_key.c_cc[VMIN] = 1;
        single_key.c_cc[VTIME] = 0;
        tcsetattr(m_keyboard, TCSANOW, &single_key);

        std::fputs("--More--", stdout);
        std::fflush(stdout);
        char key = 'q';
        const bool answered = read(m_keyboard, &key, 1) == 1;
        tcsetattr(m_keyboard, TCSANOW, &saved);
        std::fputs("\r        \r", stdout);

        m_rows = key == ' ' ? 0 : m_page - 1;
        return answered && (key == ' ' || key == '\r' || key == '\n');
    }

    int m_keyboard = -1;
    int m_page = 0; // rows between two pauses; 0: never pause
    int m_width = 0;
    int m_rows = 0;
    int m_column = 0;
};

} // namespace

int main()
{
    pager_c pager;
    static char buffer[64 * 1024];
    ssize_t length = 0;
    while ((length = read(STDIN_FILENO, buffer, sizeof buffer)) > 0)
        if (!pager.show({buffer, static_cast<size_t>(length)}))
            break;
    return length < 0 ? EXIT_FAILURE : EXIT_SUCCESS;
}
